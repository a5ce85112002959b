import QtQuick 2.15
import "../InputBox"
import "../ShowAllDevice"
import "../DeviceLogicalTree"
import "."

// The body of the logical-tree picker: a search box, the switch between all and the selected
// devices, and the logical tree with its check boxes. The selection is a plain list of tree ids
// (a row with its subtree and ancestors, see SelectionCtrl).
Item {
    id: root

    readonly property var selectedIDList: ctrl.selectedIDList
    readonly property bool hasSelectedID: ctrl.selectedIDList.length > 0
    property bool useWhiteBackgroundStyle: true
    property int showAllDeviceStringRightMargin: 0
    property bool showAllVisible: false
    readonly property alias filterBox: filterBox
    readonly property alias tree: tree
    readonly property alias showAllDevice: showAll

    signal selectionChanged()

    function setModel(model) {
        ctrl.model = model
        tree.model = model
        _expandTop()
    }
    function clearSelection() { ctrl.clear() }
    function setSelectedIDList(ids) { ctrl.selectedIDList = (ids || []).slice() }
    // Every top-level row opened: the picker shows its devices at once.
    function _expandTop() {
        var m = tree.model
        if (!m)
            return
        for (var r = 0; r < m.rowCount(); ++r)
            tree.expand(m.index(r, 0))
        tree._nudge()
    }
    // Every top-level row that is not selected yet, with its subtree.
    function selectAll() {
        var m = tree.model
        if (!m)
            return
        for (var r = 0; r < m.rowCount(); ++r) {
            var idx = m.index(r, 0)
            if (!ctrl.isSelected(idx))
                ctrl.toggle(idx)
        }
    }
    // Shows only the selected rows (the model keeps the rows of the list) or all of them again.
    function _applyShowAll() {
        var m = tree.model
        if (!m || typeof m.setAvailableIDList !== "function")
            return
        tree.collapseRootItem()
        if (showAll.state === "allShown")
            m.clearFilter()
        else
            m.setAvailableIDList(ctrl.selectedIDList)
        _expandTop()
    }

    width: 200
    height: 300

    FilterInputBox {
        id: filterBox
        objectName: "logicalTreeFilter"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 30
        hintText: qsTr("Search devices")
        onTextChanged: {
            tree.setFilter(text)
            root._expandTop()
        }
    }
    ShowAllDevice {
        id: showAll
        objectName: "logicalTreeShowAll"
        visible: root.showAllVisible
        state: "allShown"
        anchors.top: filterBox.bottom
        anchors.topMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: root.showAllDeviceStringRightMargin
        onStateChanged: root._applyShowAll()
    }
    DeviceLogicalTree {
        id: tree
        objectName: "logicalTreeView"
        anchors.top: showAll.visible ? showAll.bottom : filterBox.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        useWhiteBackgroundStyle: root.useWhiteBackgroundStyle
        selectedIDList: ctrl.selectedIDList
        onItemClicked: ctrl.toggle(findIndexById(idRole))
    }
    SelectionCtrl {
        id: ctrl
        onSelectedIDListChanged: root.selectionChanged()
    }
}
