import QtQuick 2.15
import "../../fonts"

// The picture that follows the pointer while devices are dragged onto cells: the device's icon and
// name, a count when several are dragged, and what the drop will do (add to free cells or swap).
Rectangle {
    id: root

    property string name: ""
    property bool add: true
    property bool swap: false
    property url imgSrc
    property int dragNum: 1
    property int maxCell: 0
    readonly property string actionText: swap ? qsTr("Swap")
                                              : maxCell > 0 && dragNum > maxCell ? qsTr("Add %1 of %2").arg(maxCell).arg(dragNum)
                                                                                 : add ? qsTr("Add") : ""

    width: Math.max(_GProperty_.dragNDraop.boxSize.width, row.implicitWidth + 16)
    height: _GProperty_.dragNDraop.boxSize.height
    radius: 2
    color: _GProperty_.dragNDraop.boxColor
    opacity: 0.9

    Row {
        id: row
        x: 8
        spacing: 6
        anchors.verticalCenter: parent.verticalCenter
        Image {
            source: root.imgSrc
            width: 16
            height: 16
            sourceSize: Qt.size(16, 16)
            visible: status === Image.Ready
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "dragName"
            text: root.dragNum > 1 ? qsTr("%1 devices").arg(root.dragNum) : root.name
            textFormat: Text.PlainText
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "dragAction"
            text: root.actionText
            visible: text !== ""
            color: "#e6e6e6"
            font.family: RobotoRegular.name
            font.pixelSize: 11
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
