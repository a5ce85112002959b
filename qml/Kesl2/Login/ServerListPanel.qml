import QtQuick 2.15
import "../fonts"

// The drop-down list of known servers under the address field: entries "address:port"; a click
// picks one.
Rectangle {
    id: root
    objectName: "serverListPanel"

    property var servers: []
    property int rowHeight: 30
    property int maxRows: 6
    signal picked(string entry)

    visible: false
    height: Math.min(list.count, maxRows) * rowHeight + 2
    color: "#ffffff"
    radius: 3
    border.width: 1
    border.color: "#38616161"

    ListView {
        id: list
        objectName: "serverList"
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        model: root.servers
        delegate: Rectangle {
            objectName: "serverListEntry"
            width: ListView.view.width
            height: root.rowHeight
            color: area.containsMouse ? "#e6f0fa" : "transparent"
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 10
                width: parent.width - 20
                text: String(modelData)
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: "#616161"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.picked(String(modelData))
            }
        }
    }
}
