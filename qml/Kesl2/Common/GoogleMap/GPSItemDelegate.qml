import QtQuick 2.15
import "../../fonts"

// One receiver of the GPS list: its colour, its name and the eye that shows or hides its marker
// (the offline eye while its station is disconnected). The focused receiver has a border.
Rectangle {
    id: root

    property bool show: false
    property bool selected: false
    property bool showStationDisconnected: false
    property color markColor: "#999999"
    property alias name: label.text
    readonly property bool hovered: rowArea.containsMouse || eyeArea.containsMouse
    readonly property string eyeSource: eye.source

    // the row or the eye was clicked with Shift held (read by the list in the handlers below)
    property bool shiftHeld: false

    signal clicked()
    signal showGPS()
    signal hideGPS()

    height: 40
    color: hovered ? "#3a3f44" : "transparent"
    border.width: selected ? 1 : 0
    border.color: "#3498db"

    MouseArea {
        id: rowArea
        objectName: "gpsRowArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            root.shiftHeld = (mouse.modifiers & Qt.ShiftModifier) !== 0
            root.clicked()
        }
    }

    Rectangle {
        id: mark
        width: 10
        height: 10
        radius: 5
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        color: root.markColor
    }

    Text {
        id: label
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: eye.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        color: root.showStationDisconnected ? "#8a8f94" : "#e0e0e0"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }

    Image {
        id: eye
        objectName: "gpsEye"
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        source: root.showStationDisconnected
                ? (root.show ? "../../img/icon_settings_map_offline_visible.svg" : "../../img/icon_settings_map_offline_invisible.svg")
                : (root.show ? "../../img/icon_settings_map_visible.svg" : "../../img/icon_settings_map_invisible.svg")
        MouseArea {
            id: eyeArea
            objectName: "gpsEyeArea"
            anchors.fill: parent
            anchors.margins: -6
            hoverEnabled: true
            onClicked: {
                root.shiftHeld = (mouse.modifiers & Qt.ShiftModifier) !== 0
                if (root.show)
                    root.hideGPS()
                else
                    root.showGPS()
            }
        }
    }
}
