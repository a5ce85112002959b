import QtQuick 2.15
import "../../fonts"

// The full name of a drop-down row whose text is cut, shown 15 pixels under the pointer inside the
// box's host while `enabled`. Another row or the list closing takes it away.
Rectangle {
    id: tip

    property var box: null
    property string name: ""
    readonly property int pointerGap: 15

    parent: box ? box.host : null
    visible: false
    z: 1001
    width: label.implicitWidth + 16
    height: label.implicitHeight + 8
    color: "#fcfcb2"
    border.color: "#808080"

    function showFor(index) {
        visible = false
        if (!enabled || !box || !box.opened)
            return
        var row = box.dropList.listInfo.itemAtIndex(index)
        if (!row || !row.txtInfo.truncated)
            return
        var area = row.mosCtrlItem
        var p = area.mapToItem(box.host, area.mouseX, area.mouseY + pointerGap)
        name = row.name
        x = p.x
        y = p.y
        visible = true
    }

    Connections {
        target: tip.box ? tip.box.dropList : null
        function onItemEntered(index, id, name) { tip.showFor(index) }
    }
    Connections {
        target: tip.box
        function onOpenedChanged() { if (!tip.box.opened) tip.visible = false }
    }

    Text {
        id: label
        objectName: "truncatedNameTipText"
        anchors.centerIn: parent
        text: tip.name
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: 12
        color: "#101010"
    }
}
