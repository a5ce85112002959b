import QtQuick 2.15
import "../../fonts"

// The time written at the top of a cell's cover.
Text {
    y: 10
    anchors.horizontalCenter: parent.horizontalCenter
    color: "#ffffff"
    style: Text.Outline
    styleColor: "#000000"
    font.family: RobotoRegular.name
    font.pixelSize: 13
}
