import QtQuick 2.15
import "../../fonts"

// One usage of the client indicator: a title over the value in percent, in the hint colour when high.
Column {
    id: root

    property string title: ""
    property int usage: 0
    property bool high: false
    property color normalColor: "#c5cace"
    property color highColor: "#f8c066"

    spacing: 0
    Text {
        objectName: "usageTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#8a8f94"
        font.family: RobotoRegular.name
        font.pixelSize: 10
        text: root.title
    }
    Text {
        objectName: "usageValue"
        anchors.horizontalCenter: parent.horizontalCenter
        color: root.high ? root.highColor : root.normalColor
        font.family: RobotoMedium.name
        font.pixelSize: 13
        text: root.usage + "%"
    }
}
