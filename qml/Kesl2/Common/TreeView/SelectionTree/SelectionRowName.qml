import QtQuick 2.15
import "../../../fonts"

// A row's name in the selection trees, in bold where it matches the tree's filter text.
Text {
    objectName: "selectionRowName"
    property string filterString: ""
    readonly property bool matched: filterString !== "" && text.toLowerCase().indexOf(filterString.toLowerCase()) >= 0

    width: parent.width - x - 4
    anchors.verticalCenter: parent.verticalCenter
    color: "#ffffff"
    elide: Text.ElideRight
    textFormat: Text.PlainText
    font.pixelSize: 14
    font.bold: matched
    font.family: matched ? RobotoMedium.name : RobotoRegular.name
}
