import QtQuick 2.15
import "../KorvQuick/KvTreeView"
import "Topology"
import "../js/TreeViewCtrl.js" as TreeViewCtrl

// A device row of NormalTreeView: node icon, name, a recording mark on the icon of a recording
// camera (not in playback) and a frame while the row is the view's focused one.
BaseTreeNode {
    id: root

    readonly property string nodeID: _idOf(dataMap)
    readonly property int nodeType: dataMap && dataMap.nodeTypeRole !== undefined ? Number(dataMap.nodeTypeRole) : -1
    readonly property int camType: dataMap && dataMap.camTypeRole !== undefined ? Number(dataMap.camTypeRole) : -1
    readonly property bool connected: dataMap ? dataMap.connectedRole === true : false
    readonly property bool recording: dataMap ? dataMap.recordingRole === true : false
    readonly property string ip: dataMap && dataMap.ipRole !== undefined ? String(dataMap.ipRole) : ""
    readonly property bool isPlayback: host && host.isPlayback === true
    readonly property bool focused: host ? host.focusID === nodeID : false
    readonly property int txtMargin: _GProperty_.kvTreeView.txtMargin
    property alias nodeNameInfo: nameText

    // the node id path of the row's data (a change handler of dataMap may run before nodeID follows)
    function _idOf(data) {
        if (!data)
            return ""
        var id = data.nodeIDRole !== undefined ? data.nodeIDRole : data.idRole
        return id === undefined || id === null ? "" : String(id)
    }
    property alias nodeIcon: icon
    property alias recordingMark: mark
    // the frame of the focused row is the row's own focus highlight
    property alias focusFrame: root.focusHighlight
    property alias mosCtrlName: nameArea

    // Where the view's filter text sits in the name, ignoring case; -1 for an empty filter.
    function isMatch() {
        var f = host ? String(host.filterText) : ""
        if (f === "")
            return -1
        return nameText.text.toLowerCase().indexOf(f.toLowerCase())
    }

    contentWidth: Math.max(icon.width + nameText.implicitWidth + 2 * txtMargin, host ? host.nodeWidth : 0)
    isHovered: mosCtrlTreeNode.containsMouse || nameArea.containsMouse
    showFocusHighlight: focused
    focusHighlight.border.color: "#44a8f6"
    focusHighlight.z: 1

    onClicked: {
        if (mouse.button === Qt.LeftButton && host)
            host.focusID = nodeID
    }

    Image {
        id: icon
        objectName: "nodeIcon"
        x: root.txtMargin
        width: 20
        height: 20
        anchors.verticalCenter: parent.verticalCenter
        sourceSize: Qt.size(20, 20)
        source: TreeViewCtrl.getNodeIcon(root.nodeType, root.camType, root.connected, root.isPlayback, root.expanded)

        Rectangle {
            id: mark
            objectName: "recordingMark"
            width: 8
            height: 8
            radius: 4
            x: icon.width - width / 2 - 1
            y: icon.height - height / 2 - 1
            color: root.host ? root.host.recordingColor : "#e02020"
            border.color: root.color
            border.width: 1
            visible: root.recording && !root.isPlayback
                     && (root.nodeType === TopologyNodeType.camera || root.nodeType === TopologyNodeType.removedCamera)
        }
    }

    Text {
        id: nameText
        objectName: "nodeName"
        x: icon.x + icon.width + root.txtMargin / 2
        width: Math.max(0, root.width - x - root.txtMargin / 2)
        anchors.verticalCenter: parent.verticalCenter
        text: root.nodeName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: _GProperty_.kvTreeView.txtColor
        font.pixelSize: 14

        MouseArea {
            id: nameArea
            objectName: "nodeNameMouse"
            width: Math.min(parent.width, parent.implicitWidth)
            height: parent.height
            hoverEnabled: true
            propagateComposedEvents: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            // presses go on to the row
            onPressed: mouse.accepted = false
            onEntered: {
                if (!root.host)
                    return
                root.host.mouseInfo = mapToItem(root.host, mouseX, mouseY)
                root.host.textEntered(root.idx, nameText.text, root.nodeID, root.ip)
            }
            onExited: if (root.host) root.host.textExited()
            onPositionChanged: if (root.host) root.host.mouseInfo = mapToItem(root.host, mouse.x, mouse.y)
        }
    }
}
