import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../../../../fonts"

// The picture that follows a drag out of the side panel: the row's icon and name on black, and a
// round badge at its top-left corner telling what the drop does: the add or swap mark for one
// entry, the count when several are added, or a warning with the count when they outnumber the
// cells. The "fadeout" state fades it and then destroys it.
Item {
    id: root

    property string name: ""
    property bool add: false
    property bool swap: false
    property int dragNum: 1
    property int maxCell: 0
    property url imgSrc: ""
    readonly property bool tooMany: maxCell > 0 && dragNum > maxCell
    // "add", "swap", "count", "warning" or "" (no badge)
    readonly property string badgeKind: tooMany ? "warning"
                                                : !(add || swap) ? ""
                                                : dragNum > 1 ? (add ? "count" : "")
                                                : swap ? "swap" : "add"
    readonly property color hintColor: (Preferences.settings.style && Preferences.settings.style.common
                                        && Preferences.settings.style.common.importantHintColor) || "#f5a623"

    width: 200
    height: 40

    Rectangle {
        id: box
        objectName: "dragDeviceBox"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.8)
        border.width: 2
        border.color: "#cc3498db"
    }
    Image {
        id: icon
        objectName: "dragDeviceIcon"
        x: 12
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        anchors.verticalCenter: parent.verticalCenter
        source: root.imgSrc
    }
    Text {
        objectName: "dragDeviceName"
        x: icon.x + icon.width + 8
        width: root.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Rectangle {
        id: badge
        objectName: "dragDeviceBadge"
        width: 22
        height: 22
        radius: 11
        x: -width / 2
        y: -height / 2
        visible: root.badgeKind !== ""
        color: root.badgeKind === "warning" ? "#e5484d" : root.hintColor
        Image {
            objectName: "dragDeviceBadgeIcon"
            anchors.centerIn: parent
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            visible: root.badgeKind === "add" || root.badgeKind === "swap"
            source: root.badgeKind === "swap" ? "../../../../../../../img/icon_drag_swap.svg"
                                              : "../../../../../../../img/icon_drag_add.svg"
        }
        Text {
            objectName: "dragDeviceBadgeText"
            anchors.centerIn: parent
            visible: root.badgeKind === "count" || root.badgeKind === "warning"
            text: String(root.dragNum)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: root.dragNum > 99 ? 9 : 12
        }
    }

    states: State {
        name: "fadeout"
        PropertyChanges { target: root; opacity: 0 }
    }
    transitions: Transition {
        to: "fadeout"
        SequentialAnimation {
            NumberAnimation { property: "opacity"; duration: 100 }
            ScriptAction { script: root.destroy() }
        }
    }
}
