import QtQuick 2.15
import "../../fonts"

// The closed form of the map selector: the chosen map's name and the drop-down arrow.
Rectangle {
    id: header

    property string text: ""
    property bool opened: false
    property int textSize: 16
    signal clicked()

    color: area.containsMouse ? "#3a3f44" : "#2a2d31"
    border.color: opened ? "#3498db" : "#4f4f4f"
    border.width: 1
    radius: 3

    Text {
        objectName: "mapSelectorName"
        x: 10
        width: arrow.x - x - 6
        anchors.verticalCenter: parent.verticalCenter
        text: header.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: header.textSize
    }
    Image {
        id: arrow
        x: parent.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        width: 16
        height: 16
        source: header.opened ? "../../img/btn_global_upward.svg" : "../../img/btn_global_downward.svg"
    }
    MouseArea {
        id: area
        objectName: "mapSelectorHeaderArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: header.clicked()
    }
}
