import QtQuick 2.15
import "../../../../Common/Button"
import "../../../../fonts"

// The way back from a search to the live list, with a red badge counting the alarms that came in
// since the search began (none shown at 0).
IconTextButton {
    id: root
    objectName: "returnToLiveButton"

    property int newAlarmCount: 0

    width: 30
    height: 30
    extraWidth: 0
    extraHeight: 0
    iconSource: "../../../../img/btn_emap_back.svg"
    tooltip.text: qsTr("Back to live alarms")

    Rectangle {
        objectName: "newAlarmBadge"
        visible: root.newAlarmCount > 0
        x: parent.width - width / 2
        y: -height / 3
        height: 16
        width: Math.max(16, badgeText.implicitWidth + 8)
        radius: 8
        color: "#e22d2d"
        Text {
            id: badgeText
            objectName: "newAlarmCount"
            anchors.centerIn: parent
            text: root.newAlarmCount > 999 ? "999+" : String(root.newAlarmCount)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 10
        }
    }
}
