import QtQuick 2.15
import "../../fonts"

// A link switching between all devices and the selected ones; a click flips it.
Text {
    id: root
    property color fontColor: "#1c8cd4"

    text: qsTr("Show all")
    color: fontColor
    font.family: RobotoRegular.name
    font.pixelSize: 12
    font.underline: area.containsMouse

    states: State {
        name: "allShown"
        PropertyChanges { target: root; text: qsTr("Show selected devices") }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.state = root.state === "allShown" ? "" : "allShown"
    }
}
