import QtQuick 2.15
import "../../../../../../fonts"

// The tip beside a hovered point of the trend chart: the bucket's date, the event type and its count.
Rectangle {
    id: root

    property string dateText: ""
    property string typeName: ""
    property int count: 0

    width: Math.ceil(Math.max(date.implicitWidth, line.implicitWidth)) + 20
    height: 50
    radius: 3
    color: "#f0f0f0"
    visible: false

    Column {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            id: date
            objectName: "hoverTipDate"
            text: root.dateText
            color: "#202225"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
        Text {
            id: line
            objectName: "hoverTipCount"
            text: root.typeName + ": " + root.count
            color: "#202225"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
}
