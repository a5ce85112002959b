import QtQuick 2.15
import "../KvStateStyleRect"

// The base of a KvTreeView row. The view's node column sets idx, node, parentModel, host, dataMap,
// nodeName, autoExpanded and enableAnchorJumper when it loads the row (and keeps them current); the
// row reports its pointer events to the view's signals (row, data map, button, position mapped into
// the view), then emits its own clicked / doubleClicked, then lets its column toggle.
KvStateStyleRect {
    id: root

    property real contentWidth: host ? host.nodeWidth : 0
    property int idx: -1
    property var node
    property var parentModel
    property var host: null
    property bool expandable: true
    property var dataMap
    // the row's nameRole, kept current by the column (dataMap of a plain model is a snapshot)
    property string nodeName: ""
    property bool autoExpanded: false
    property bool enableAnchorJumper: false
    property alias mosCtrlTreeNode: mosCtrl
    readonly property bool expanded: node ? node.expanded : false

    signal clicked(var mouse)
    signal doubleClicked(var mouse)

    function enforceExpand() {
        if (node)
            node.enforceExpand()
    }
    function anchorJumper() {
        if (host)
            host._jumpTo(root)
    }
    function _hostPos(mouse) {
        return host ? mapToItem(host, mouse.x, mouse.y) : Qt.point(mouse.x, mouse.y)
    }

    onAutoExpandedChanged: if (autoExpanded) enforceExpand()

    color: "#2b3033"
    border.width: 0
    isHovered: mosCtrl.containsMouse
    isPressed: mosCtrl.pressed

    MouseArea {
        id: mosCtrl
        objectName: "treeNodeMouse"
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (root.host)
                root.host.nodeClicked(root.idx, root.dataMap, mouse.button, root._hostPos(mouse))
            root.clicked(mouse)
            if (root.node)
                root.node._rowClicked(mouse, false)
        }
        onDoubleClicked: {
            if (root.host)
                root.host.nodeDBClicked(root.idx, root.dataMap, mouse.button, root._hostPos(mouse))
            root.doubleClicked(mouse)
            if (root.node)
                root.node._rowClicked(mouse, true)
        }
        onPressed: {
            if (root.host)
                root.host.nodePressed(root.idx, root.dataMap, mouse.button, root._hostPos(mouse), root.node)
        }
        onReleased: {
            if (root.host)
                root.host.nodeRelease(root.idx, root.dataMap, root._hostPos(mouse))
        }
        onEntered: {
            if (!root.host)
                return
            var pos = root._hostPos(Qt.point(mouseX, mouseY))
            root.host.mouseInfo = pos
            root.host.nodeEntered(root.idx, root.dataMap, pos)
        }
        onExited: {
            if (root.host)
                root.host.nodeExited()
        }
        onPositionChanged: {
            if (root.host)
                root.host.mouseInfo = root._hostPos(mouse)
        }
    }
}
