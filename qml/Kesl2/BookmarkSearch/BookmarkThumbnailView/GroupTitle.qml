import QtQuick 2.15
import "../../fonts"

// The title bar of a date (or name, or creator) group.
Rectangle {
    id: root
    property alias text: label.text

    height: 40
    color: "#34393d"

    Text {
        id: label
        objectName: "groupTitleText"
        x: 12
        width: parent.width - 24
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#464646"
    }
}
