import QtQuick 2.15
import "../Panel"
import "../Button"
import "../InputBox"
import "../ShowAllDevice"
import "../Image"
import "."

// The single-station camera picker: search, the station's device tree, a picture when nothing is
// left to show, the optional switch between all and the selected devices, "Close" and "Select"
// (which hands over the node ids of the selected cameras).
Panel {
    id: root

    // the tree's model (a filter model over the single-station model)
    property var model: null
    // the model that filters: filter(text), setAvailableIDList(ids), clearFilter()
    property var filterModel: model
    property var disabledCamIDList: []
    property bool hasShowAllDeviceChooser: false
    readonly property alias tree: tree
    readonly property alias filterBox: filterBox
    readonly property alias showAllDevice: showAll
    readonly property bool isEmpty: _rows === 0
    property int _rows: 0

    signal cancel()
    signal selected(var camInfoList)

    // the cameras handed in or last handed over: "Close" goes back to them
    property var _applied: []

    function setSelectedCameraID(idList) {
        _applied = (idList || []).slice()
        _restore()
    }
    function _restore() {
        tree.selection.clear()
        _hiddenSelected = []
        // top rows with their subtrees, and cameras deeper down
        tree.selectionByNodeId(_applied)
        tree.selectionCtrl.selectCameras(_applied)
    }
    // Closing drops the changes made since the picker was given its cameras.
    function close() {
        _restore()
        cancel()
    }
    function apply() {
        var ids = selectedCameraIDs()
        _applied = ids.slice()
        selected(ids)
    }
    function _countRows() { _rows = model ? model.rowCount() : 0 }
    // Selected cameras a filter hides: they stay selected and come back with their rows.
    property var _hiddenSelected: []
    function selectedCameraIDs() {
        var ids = tree.getSelectedCameraIDList()
        _hiddenSelected.forEach(function (id) { if (ids.indexOf(id) < 0) ids.push(id) })
        return ids
    }
    // Filter changes re-make the rows: the root is collapsed and opened again around them, and
    // the selection is laid on the rows left.
    function _refilter(apply) {
        if (!filterModel)
            return
        var keep = selectedCameraIDs()
        tree.collapseRootItem()
        apply(filterModel)
        tree.selection.clear()
        _hiddenSelected = tree.selectionCtrl.selectCameras(keep)
        tree.expandRootItem()
        _countRows()
    }
    function _applyShowAll() {
        if (showAll.state === "allShown")
            _refilter(function (m) { m.clearFilter() })
        else {
            var ids = tree.getSelectedIDList()
            _refilter(function (m) { m.setAvailableIDList(ids) })
        }
    }

    radius: 4
    // the tree takes the model after this handler: it opens on the next turn
    onModelChanged: {
        _countRows()
        Qt.callLater(tree.expandRootItem)
    }
    Component.onCompleted: {
        _countRows()
        tree.expandRootItem()
    }

    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onRowsInserted() { root._countRows() }
        function onRowsRemoved() { root._countRows() }
        function onModelReset() { root._countRows() }
        function onLayoutChanged() { root._countRows() }
    }

    FilterInputBox {
        id: filterBox
        objectName: "cameraSelectionFilter"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 12
        height: 30
        hintText: qsTr("Search Devices")
        onTextChanged: {
            var t = text
            root._refilter(function (m) { m.filter(t) })
        }
    }
    ShowAllDevice {
        id: showAll
        objectName: "cameraSelectionShowAll"
        visible: root.hasShowAllDeviceChooser
        state: "allShown"
        anchors.top: filterBox.bottom
        anchors.topMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 12
        onStateChanged: root._applyShowAll()
    }
    SingleStationTree {
        id: tree
        objectName: "singleStationTree"
        anchors.top: showAll.visible ? showAll.bottom : filterBox.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.bottomMargin: 12
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        model: root.model
        disabledCamIDList: root.disabledCamIDList
    }
    ImageNotFound {
        objectName: "cameraSelectionNoResult"
        parent: tree
        show: root.isEmpty
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 8
        TextButton {
            objectName: "cameraSelectionClose"
            text: qsTr("Close")
            minWidth: 80
            onClicked: root.close()
        }
        TextButton {
            objectName: "cameraSelectionSelect"
            text: qsTr("Select")
            minWidth: 80
            buttonColor: "#1c8cd4"
            textColor: "#ffffff"
            onClicked: root.apply()
        }
    }
}
