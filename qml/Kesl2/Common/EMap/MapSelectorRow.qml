import QtQuick 2.15
import "../../fonts"

// A row of the selector's list: an icon and a name on a row that lights up under the pointer. The
// area and map rows name their cell's map; the back row names the open area.
Rectangle {
    id: row

    property var cell: null
    property url icon: ""
    property string text: cell ? cell.mapName : ""
    property bool lit: cell !== null && cell.hovered
    property int textSize: cell && cell.delegateModel ? cell.delegateModel.textSize : 16

    color: lit ? "#3a3f44" : "transparent"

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
        text: row.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: row.textSize
    }
}
