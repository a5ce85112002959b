import QtQuick 2.15
import "../../../../../../fonts"

// One event type's total beside the trend chart: its colour, its name and its count.
Item {
    id: root

    property color color: "white"
    property string name: ""
    property int total: 0

    height: 64

    Rectangle {
        id: swatch
        objectName: "statisticColour"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        radius: 2
        color: root.color
    }
    Column {
        anchors.left: swatch.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "statisticName"
            width: parent.width
            text: root.name
            color: "#c8ccd0"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            elide: Text.ElideRight
        }
        Text {
            objectName: "statisticTotal"
            text: String(root.total)
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 20
        }
    }
}
