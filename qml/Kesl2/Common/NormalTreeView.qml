import QtQuick 2.15
import KExtension.Preferences 1.0
import "../KorvQuick/KvTreeView"
import "../KorvQuick/KvScrollArea"
import "../js/NonSingletonCommon.js" as NonSingletonCommon

// The device tree: icons, recording marks, the focused row and the name filter's bookkeeping.
KvTreeView {
    id: root

    property string focusID: "undefined"
    property string filterText: ""
    // ids of the nodes added to the tree since the last clear, and of every node added (each once);
    // until the first clear both are one list
    property var curTreeNodeList: []
    property var filterNodeIDList: curTreeNodeList
    property bool isPlayback: false
    // read once for every row: each read of the preferences converts the whole document
    readonly property color recordingColor: {
        var s = Preferences.settings.style
        return s && s.common && s.common.recordingColor ? s.common.recordingColor : "#e02020"
    }
    // the ids listed in each (null: the filter list is still the other list)
    property var _curSet: ({})
    property var _filterSet: null

    signal nodeSelected(string nodeId, bool selected)
    signal textEntered(int index, string nodeName, string nodeId, string ip)
    signal textExited()

    function clearFilterNodeIDList() {
        filterNodeIDList = []
        _filterSet = {}
    }
    function defocusItem() {
        focusID = "undefined"
    }
    function checkIfTreeNodeSorted(rowPath, isCamera) {
        return NonSingletonCommon.checkIfTreeNodeSorted(isCamera, getColNode(rowPath))
    }
    function _registerRow(id) {
        if (!_curSet.hasOwnProperty(id)) {
            _curSet[id] = true
            curTreeNodeList.push(id)
        }
        if (_filterSet !== null && !_filterSet.hasOwnProperty(id)) {
            _filterSet[id] = true
            filterNodeIDList.push(id)
        }
    }

    importTreeNode: Component { NormalTreeNode {} }
    defaultExpandLevelList: [1]
    horizontalBarPolicy: ScrollBarType.disabled
}
