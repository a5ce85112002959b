import QtQuick 2.15
import "../KorvQuick/KvTreeView"
import "../KorvQuick/KvCheckBox"
import "Topology"
import "../js/TreeViewCtrl.js" as TreeViewCtrl

// A device row of SelectableTreeView: a tri-state check box kept in the view's selection map, the
// icon (as in playback) and the name. A left click on a camera row flips its box; on other rows it
// only focuses the row.
BaseTreeNode {
    id: root

    readonly property string nodeID: _idOf(dataMap)
    readonly property int nodeType: dataMap && dataMap.nodeTypeRole !== undefined ? Number(dataMap.nodeTypeRole) : -1
    readonly property int camType: dataMap && dataMap.camTypeRole !== undefined ? Number(dataMap.camTypeRole) : -1
    readonly property bool connected: dataMap ? dataMap.connectedRole === true : false
    readonly property bool isCameraRow: nodeType === TopologyNodeType.camera || nodeType === TopologyNodeType.removedCamera
    readonly property bool focused: host ? host.focusID === nodeID : false
    readonly property int txtMargin: _GProperty_.kvTreeView.txtMargin
    // the row's entry of the view's map, brought here by the view when the entry changes
    property bool selected: false
    property bool indeterminated: false
    property alias chkBox: box
    property alias nodeNameInfo: nameText

    // the node id path of the row's data (a change handler of dataMap may run before nodeID follows)
    function _idOf(data) {
        if (!data)
            return ""
        var id = data.nodeIDRole !== undefined ? data.nodeIDRole : data.idRole
        return id === undefined || id === null ? "" : String(id)
    }
    property alias nodeIcon: icon

    // the row takes its node's entry when it comes on screen (or shows another node)
    property string _listedId: "\u0000"
    function _register() {
        var id = _idOf(dataMap)
        if (!host || !dataMap || id === _listedId)
            return
        if (_listedId !== "\u0000")
            host._unregisterRow(_listedId, root)
        _listedId = id
        host._registerRow(id, root)
        box.checked = host.nodeSelectionMap[id].selected === true
        _sync()
    }
    function _sync() {
        var e = host ? host.nodeSelectionMap[_listedId] : undefined
        indeterminated = e !== undefined && e.indeterminated === true
        selected = e !== undefined && e.selected === true
    }
    Component.onDestruction: if (host && _listedId !== "\u0000") host._unregisterRow(_listedId, root)

    contentWidth: Math.max(box.width + icon.width + nameText.implicitWidth + 3 * txtMargin, host ? host.nodeWidth : 0)

    // (the view reports the cameras whose entries changed, shown or not)
    onSelectedChanged: {
        if (!host || host.nodeSelectionMap[_listedId] === undefined)
            return
        box.checked = selected
    }
    onClicked: {
        if (mouse.button !== Qt.LeftButton || !host)
            return
        host.focusID = nodeID
        if (isCameraRow) {
            box.checked = !box.checked
            host.setNodeSelectionStatus(dataMap, box.checked)
        }
    }
    onDataMapChanged: _register()

    Rectangle {
        objectName: "focusCover"
        anchors.fill: parent
        color: "#ffffff"
        opacity: 0.05
        visible: root.focused
    }

    KvCheckBox {
        id: box
        objectName: "nodeCheckBox"
        x: root.txtMargin
        anchors.verticalCenter: parent.verticalCenter
        boxOnly: true
        clickOnBoxOnly: true
        sensitiveSize: 16
        boxHeight: 16
        checkArea.radius: _GProperty_.common.selectableTreeNodeChkBoxRadius
        uncheckedIcon: root.indeterminated ? _GProperty_.chkBoxIndeterminateImg : ""
        onClicked: if (root.host) root.host.setNodeSelectionStatus(root.dataMap, checked)
    }

    Image {
        id: icon
        objectName: "nodeIcon"
        x: box.x + box.width + root.txtMargin
        width: 20
        height: 20
        anchors.verticalCenter: parent.verticalCenter
        sourceSize: Qt.size(20, 20)
        source: TreeViewCtrl.getNodeIcon(root.nodeType, root.camType, root.connected, true, root.expanded)
    }

    Text {
        id: nameText
        objectName: "nodeName"
        x: icon.x + icon.width + root.txtMargin / 2
        width: Math.max(0, root.width - x - root.txtMargin / 2)
        anchors.verticalCenter: parent.verticalCenter
        text: root.nodeType === TopologyNodeType.group ? qsTr("Removed cameras") : root.nodeName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: _GProperty_.kvTreeView.txtColor
        font.pixelSize: 14
    }
}
