import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../../../../fonts"

// A tab of the live side panel's bar: its text, and a round badge with the number of views added
// since the tab was last chosen.
Item {
    id: root

    property string text: ""
    property int unreadViewNum: 0
    property real btnOpacity: (area.containsMouse || area.pressed || selected) ? 1 : 0.5
    property bool selected: false
    readonly property color hintColor: (Preferences.settings.style && Preferences.settings.style.common
                                        && Preferences.settings.style.common.importantHintColor) || "#f5a623"

    signal clicked()

    Row {
        anchors.centerIn: parent
        spacing: 6
        opacity: root.btnOpacity
        Text {
            id: label
            text: root.text
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            objectName: "unreadViewBadge"
            visible: root.unreadViewNum > 0
            width: Math.max(18, count.implicitWidth + 8)
            height: 18
            radius: 9
            color: root.hintColor
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: count
                anchors.centerIn: parent
                text: String(root.unreadViewNum)
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 11
            }
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
