import QtQuick 2.15
import "../../fonts"

// The first row of the selector's list while an area is open: back to the area above, named after
// the open area.
Rectangle {
    id: bar

    property string text: ""
    property int textSize: 16
    signal clicked()

    color: area.containsMouse ? "#3a3f44" : "#33393d"

    Image {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: "../../img/btn_emap_back.svg"
    }
    Text {
        objectName: "mapSelectorBackText"
        x: icon.x + icon.width + 8
        width: parent.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        text: bar.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: bar.textSize
    }
    MouseArea {
        id: area
        objectName: "mapSelectorBackArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: bar.clicked()
    }
}
