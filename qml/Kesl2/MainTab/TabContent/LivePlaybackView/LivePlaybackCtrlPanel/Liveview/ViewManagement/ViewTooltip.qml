import QtQuick 2.15
import "../../../../../../fonts"

// The full name of a saved view, shown under the pointer after it rests on a row.
Rectangle {
    id: root

    property alias text: label.text

    // Shows the tip 20 px below the point (in the tip's parent).
    function showAt(px, py) {
        x = Math.round(px)
        y = Math.round(py + 20)
        visible = true
    }
    function hide() { visible = false }

    visible: false
    z: 100
    width: Math.min(label.implicitWidth + 16, 300)
    height: label.implicitHeight + 10
    radius: 3
    color: "#fcfcb2"
    border.color: "#3e3333"
    Text {
        id: label
        objectName: "viewTooltipText"
        x: 8
        width: root.width - 16
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#333333"
        font.family: RobotoRegular.name
        font.pixelSize: 12
    }
}
