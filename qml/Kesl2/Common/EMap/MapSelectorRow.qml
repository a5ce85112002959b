import QtQuick 2.15
import "../../fonts"

// What the selector's area and map rows share: an icon and the name on a row that lights up under
// the pointer.
Rectangle {
    id: row

    property var cell: null
    property url icon: ""

    color: cell && cell.hovered ? "#3a3f44" : "transparent"

    Image {
        id: picture
        objectName: "mapSelectorRowIcon"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: row.icon
    }
    Text {
        objectName: "mapSelectorRowName"
        x: picture.x + picture.width + 8
        width: parent.width - x - 10
        anchors.verticalCenter: parent.verticalCenter
        text: row.cell ? row.cell.mapName : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: row.cell && row.cell.delegateModel ? row.cell.delegateModel.textSize : 16
    }
}
