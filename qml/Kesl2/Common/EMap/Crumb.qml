import QtQuick 2.15
import "../../fonts"

// One crumb of the trail: the area's name, and a separator before the next crumb. The last crumb
// (the open area) is white; the others are links.
Item {
    id: crumb

    property string text: ""
    property bool isLast: false
    signal clicked()

    width: row.width
    height: 30

    Row {
        id: row
        height: parent.height
        spacing: 4
        Text {
            objectName: "crumbText"
            anchors.verticalCenter: parent.verticalCenter
            text: crumb.text
            textFormat: Text.PlainText
            color: crumb.isLast ? "#ffffff" : (area.containsMouse ? "#7fb8e6" : "#c5cace")
            font.family: RobotoRegular.name
            font.pixelSize: 14
            MouseArea {
                id: area
                objectName: "crumbArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: crumb.isLast ? Qt.ArrowCursor : Qt.PointingHandCursor
                onClicked: crumb.clicked()
            }
        }
        Image {
            anchors.verticalCenter: parent.verticalCenter
            visible: !crumb.isLast
            width: 16
            height: 16
            source: "../../img/common/next.svg"
        }
    }
}
