import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../../../Common/InputBox"
import "../../../../../../Common/Image"
import "../../../../../../fonts"
import "."

// The "E-Map" section of the live side panel: a filter box over the tree of the e-map plug-in's
// areas and maps, and the not-found picture when nothing is left.
FocusScope {
    id: root

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var emapPlugin: typeof EMapPlugin !== "undefined" ? EMapPlugin : null
    readonly property alias tree: tree
    readonly property int scrollBarSize: 19
    readonly property QtObject modelOwner: QtObject {}

    signal playEMap(string mapid)
    signal playToReplaceEMap(var mapids)
    signal dragStarted()
    signal dragFinished()

    onActiveFocusChanged: if (activeFocus) filterBox.forceActiveFocus()

    FilterInputBox {
        id: filterBox
        objectName: "emapFilter"
        x: 30
        y: 45
        width: Math.min(300, root.width - 60)
        height: 36
        hintText: qsTr("Search E-Map")
        onTextChanged: tree.filter(text)
    }
    EMapTree {
        id: tree
        objectName: "emapTree"
        x: 30
        y: filterBox.y + filterBox.height + 30
        width: Math.max(0, root.width - 30 - (30 - root.scrollBarSize))
        height: Math.max(0, root.height - y - Math.max(Math.round((root.Screen.height || 0) * 0.04), 40))
        emapPlugin: root.emapPlugin
        model: root.emapPlugin ? root.emapPlugin.getSortFilterModel(root.modelOwner) : null
        onPlayEMap: root.playEMap(mapid)
        onPlayToReplaceEMap: root.playToReplaceEMap(mapids)
        onDragStarted: root.dragStarted()
        onDragFinished: root.dragFinished()
        onModelUpdated: noResult.show = !model || model.rowCount() === 0
        onShowTip: {
            var p = tree.mapToItem(root, posInView.x, posInView.y)
            var o = _GProperty_.common && _GProperty_.common.tipOffset ? _GProperty_.common.tipOffset : Qt.point(12, 16)
            tip.text = text
            tip.x = Math.max(0, Math.min(p.x + o.x, root.width - tip.width))
            tip.y = Math.max(0, Math.min(p.y + o.y, root.height - tip.height))
            tip.visible = true
        }
        onHideTip: tip.visible = false
    }
    ImageNotFound {
        id: noResult
        objectName: "emapNoResult"
        parent: root
        y: filterBox.y + filterBox.height + 20
    }
    Rectangle {
        id: tip
        objectName: "emapTreeTip"
        property alias text: tipText.text
        visible: false
        z: 100
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 12
        radius: 3
        color: "#2a2d31"
        border.width: 1
        border.color: "#474747"
        Text {
            id: tipText
            x: 8
            y: 6
            textFormat: Text.PlainText
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 12
        }
    }
}
