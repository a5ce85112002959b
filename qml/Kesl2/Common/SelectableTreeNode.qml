import QtQuick 2.15
import "../KorvQuick/KvTreeView"
import "../KorvQuick/KvCheckBox"
import "Topology"
import "../js/TreeViewCtrl.js" as TreeViewCtrl

// A device row of SelectableTreeView: a tri-state check box showing the node's state in the view's
// model, the icon (as in playback) and the name. A left click on a camera row flips its box; on other
// rows it only focuses the row.
BaseTreeNode {
    id: root

    readonly property string nodeID: _idOf(dataMap)
    readonly property int nodeType: dataMap && dataMap.nodeTypeRole !== undefined ? Number(dataMap.nodeTypeRole) : -1
    readonly property int camType: dataMap && dataMap.camTypeRole !== undefined ? Number(dataMap.camTypeRole) : -1
    readonly property bool connected: dataMap ? dataMap.connectedRole === true : false
    readonly property bool isCameraRow: nodeType === TopologyNodeType.camera || nodeType === TopologyNodeType.removedCamera
    readonly property bool focused: host ? host.focusID === nodeID : false
    readonly property int txtMargin: _GProperty_.kvTreeView.txtMargin
    // the node's check state in the view's model (its column carries it)
    property bool selected: node ? node.checkState === Qt.Checked : false
    property bool indeterminated: node ? node.checkState === Qt.PartiallyChecked : false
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

    contentWidth: Math.max(box.width + icon.width + nameText.implicitWidth + 3 * txtMargin, host ? host.nodeWidth : 0)

    // (the view reports the cameras whose state changed, shown or not)
    onSelectedChanged: box.checked = selected
    onClicked: {
        if (mouse.button !== Qt.LeftButton || !host)
            return
        host.focusID = nodeID
        if (isCameraRow) {
            box.checked = !box.checked
            host.setNodeSelectionStatus(dataMap, box.checked)
        }
    }
    // a row made again for another node shows that node's state
    onDataMapChanged: box.checked = selected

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
