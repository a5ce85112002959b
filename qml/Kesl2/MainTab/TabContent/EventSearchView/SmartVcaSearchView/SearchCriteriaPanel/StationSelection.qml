import QtQuick 2.15
import "../../../../../Common/InputBox"
import "../../../../../Common/CheckBox"
import "../../../../../Common/TreeView/SelectionTree"
import "../../../../../Common/Topology"
import "../../../../../fonts"

// The devices a search covers: a heading, a filter box, a select-all toggle and the device tree,
// whose boxes take only rows marked "supportedDevice". Every device is selected at start; the filter
// keeps the selection of rows it hides. An empty tree shows the not-found picture in its middle.
//   StationSelection { deviceModel: TopologyMgtPlugin.getGeneralDeviceModel(view)
//                      onSelectionChanged: vm.stationIdList = selectedIds() }
Item {
    id: root

    property var deviceModel: null
    readonly property alias tree: tree
    readonly property alias filterBox: filterBox
    readonly property bool treeEmpty: _rows === 0
    readonly property bool notFoundShown: notFound.visible
    property int _rows: 0
    // selected ids of rows the filter hides now
    property var _hidden: []

    signal selectionChanged()

    function _allIds(parentIndex, out) {
        var m = root.deviceModel
        var n = m ? m.rowCount(parentIndex) : 0
        for (var r = 0; r < n; ++r) {
            var idx = m.index(r, 0, parentIndex)
            out.push(m.data(idx, TopologyTreeRoles.idRole))
            _allIds(idx, out)
        }
        return out
    }
    // The checked devices, seen or hidden by the filter: rows without rows under them (a station's
    // check only follows its devices; sending it would search the devices left unchecked too).
    function selectedIds() {
        var m = root.deviceModel
        var ids = tree.getCurrentSelectedIds().filter(function (id) {
            var idx = tree.findModelIndexByTreeId(id)
            return !!m && !!idx && idx.valid && m.rowCount(idx) === 0
        })
        _hidden.forEach(function (id) { if (ids.indexOf(id) < 0) ids.push(id) })
        return ids
    }
    function countRows() { _rows = deviceModel ? deviceModel.rowCount() : 0 }
    property bool _chosen: false
    function rowsArrived() {
        countRows()
        if (!_chosen && filterBox.text === "")
            Qt.callLater(selectEverything)
    }
    // each row that takes a check with everything under it; below the others, their rows
    function _selectUnder(parentIndex) {
        var m = root.deviceModel
        for (var r = 0; m && r < m.rowCount(parentIndex); ++r) {
            var idx = m.index(r, 0, parentIndex)
            if (tree.canSelect(idx))
                tree.selectAll(idx)
            else
                _selectUnder(idx)
        }
    }
    function selectEverything() {
        _selectUnder(deviceModel ? deviceModel.index(-1, -1) : null)
        selectionChanged()
    }
    function unselectEverything() {
        tree.unselectFromRoot()
        _hidden = []
        selectionChanged()
    }
    // The filter shows the rows holding the text; what was selected stays selected, seen or not.
    function applyFilter(text) {
        _chosen = true
        var selected = selectedIds()
        if (deviceModel && typeof deviceModel.filter === "function")
            deviceModel.filter(text)
        var shown = _allIds(deviceModel ? deviceModel.index(-1, -1) : null, [])
        var hidden = []
        selected.forEach(function (id) {
            if (shown.indexOf(id) < 0) {
                hidden.push(id)
                return
            }
            tree.selectionModel.setSelectionType(id, SelectionType.selected)
        })
        selected.forEach(function (id) {
            var idx = shown.indexOf(id) >= 0 ? tree.findModelIndexByTreeId(id) : null
            if (idx && idx.valid)
                tree._recomputeAncestors(idx)
        })
        _hidden = hidden
        countRows()
        tree.expandRootItem()
        selectionChanged()
    }

    Text {
        id: heading
        objectName: "selectDevicesTitle"
        width: parent.width
        text: qsTr("Select devices")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 16
        elide: Text.ElideRight
    }
    FilterInputBox {
        id: filterBox
        objectName: "deviceFilterBox"
        anchors.top: heading.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 30
        hintText: qsTr("Search devices")
        onTextChanged: root.applyFilter(text)
    }
    CheckBox {
        id: allBox
        objectName: "selectAllDevices"
        anchors.top: filterBox.bottom
        anchors.topMargin: 8
        text: qsTr("Select all")
        checked: true
        onClicked: {
            root._chosen = true
            checked ? root.selectEverything() : root.unselectEverything()
        }
    }
    SelectionDeviceTree {
        id: tree
        objectName: "deviceTree"
        anchors { top: allBox.bottom; topMargin: 6; left: parent.left; right: parent.right; bottom: parent.bottom }
        model: root.deviceModel
        // only the rows the plug-in marks as devices it searches (and their stations) take a check
        function _rowEnabled(dataMap) { return !!dataMap && dataMap.supportedDevice === true }
        onCheckBoxClicked: root._chosen = true
        canSelect: function (index) { return !!model && !!index && index.valid && _rowEnabled(model.data(index, TopologyTreeRoles.dataRole)) }
    }
    // any change of the checks, by a click or by a call, is told once the changes are over
    Connections {
        target: tree.selectionModel
        function onDataChanged() { Qt.callLater(root.selectionChanged) }
    }
    Image {
        id: notFound
        objectName: "deviceNotFound"
        anchors.centerIn: tree
        visible: root.treeEmpty
        source: "../../../../../img/illustration_result_not_found.svg"
    }
    Connections {
        target: root.deviceModel
        ignoreUnknownSignals: true
        // devices the plug-in lists after the tree was made come in checked, until the user checks
        // or filters
        function onRowsInserted() { root.rowsArrived() }
        function onRowsRemoved() { root.countRows() }
        function onModelReset() { root.rowsArrived() }
        function onLayoutChanged() { root.countRows() }
    }
    onDeviceModelChanged: {
        countRows()
        tree.expandRootItem()
        selectEverything()
    }
    Component.onCompleted: {
        countRows()
        if (deviceModel) {
            tree.expandRootItem()
            selectEverything()
        }
    }
}
