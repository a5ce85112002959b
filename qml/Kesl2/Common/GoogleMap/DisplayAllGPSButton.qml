import QtQuick 2.15
import "../../fonts"

// Shows or hides every receiver of the list at once; its eye is open while all are shown.
Rectangle {
    id: root

    property bool displayAll: false
    readonly property string eyeSource: eye.source

    signal clicked()

    height: 40
    color: area.containsMouse ? "#3a3f44" : "transparent"

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("All GPS")
        color: "#e0e0e0"
        font.family: RobotoMedium.name
        font.pixelSize: 14
    }
    Image {
        id: eye
        width: 24
        height: 24
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        source: root.displayAll ? "../../img/icon_settings_map_visible.svg" : "../../img/icon_settings_map_invisible.svg"
    }
    MouseArea {
        id: area
        objectName: "displayAllGPSArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
