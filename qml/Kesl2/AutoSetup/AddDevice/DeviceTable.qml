import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../fonts"
import "../../KorvQuick/KvTableViewer"
import "../../Common/FailedDeviceTable"
import "DeviceRows.js" as Rows
import "."

// The found devices with their check boxes, statuses and brands. The selection is kept as ids in
// ascending order (selectedIdList), the order they were chosen in (selectionOrder) and the
// selected ids among the rows the filter shows (filteredSelectedIdList).
Item {
    id: root

    property var model: null
    property bool searching: false
    property var selectedIdList: []
    property var selectionOrder: []
    property var filteredSelectedIdList: []
    // the ids of the rows shown, in row order
    property var visibleIds: []
    // "check all" was chosen in the title and not undone since
    property bool checkAll: false
    readonly property bool allVisibleSelected: visibleIds.length > 0
                                               && filteredSelectedIdList.length === visibleIds.length
    readonly property int rowCount: visibleIds.length
    readonly property alias viewer: viewer

    signal manualClickCheckBox()
    signal selectAllChecked()
    signal selectNoneChecked()
    signal sortByRole(string role, bool ascending)
    signal openAuthorizePanel()
    signal rowSelected(int index)
    signal tableScrollManipulated()

    function _setSelection(ascending, order) {
        selectedIdList = ascending
        selectionOrder = order
        var shown = visibleIds
        filteredSelectedIdList = ascending.filter(function (id) { return shown.indexOf(id) >= 0 })
    }
    function toggleDevice(id, checked, manual) {
        if (checked)
            _setSelection(Rows.sortedInsert(selectedIdList, id),
                          selectionOrder.indexOf(id) >= 0 ? selectionOrder : selectionOrder.concat([id]))
        else
            _setSelection(Rows.without(selectedIdList, id), Rows.without(selectionOrder, id))
        if (manual) {
            checkAll = false
            manualClickCheckBox()
        }
    }
    function cleanAllCheck() {
        checkAll = false
        _setSelection([], [])
    }
    function _fillFromVisible() {
        var all = visibleIds.slice()
        var sorted = all.slice().sort(Rows.compareIds)
        _setSelection(sorted, sorted.slice())
    }
    function setCheckAll(on) {
        checkAll = on
        if (on) {
            _fillFromVisible()
            selectAllChecked()
        } else {
            _setSelection([], [])
            selectNoneChecked()
        }
    }
    function scrollToTop() { viewer.scrollToTop() }
    function selectDevice(devId) {
        _setSelection(Rows.sortedInsert(selectedIdList, devId),
                      selectionOrder.indexOf(devId) >= 0 ? selectionOrder : selectionOrder.concat([devId]))
        var row = Rows.indexOfId(model, devId)
        if (row >= 0) {
            viewer.selection.clear()
            viewer.selection.select(row)
            viewer.currentRow = row
        }
    }
    function hasSelectedDisconnectCam() {
        for (var i = 0; i < viewer.rowCount; ++i) {
            var r = Rows.row(model, i)
            if (r && filteredSelectedIdList.indexOf(r.idRole) >= 0
                    && (r.statusRole === DeviceStatusType.disconnected || r.statusRole === DeviceStatusType.offlineAuthed))
                return true
        }
        return false
    }
    // Re-reads the rows shown; while "check all" is on, a new filter selects what it shows.
    function genfillSelectedIdList() {
        visibleIds = Rows.ids(model)
        if (checkAll)
            _fillFromVisible()
        else
            _setSelection(selectedIdList, selectionOrder)
    }
    // The filter is about to become `text`: an empty filter ends "check all" and keeps the selection.
    function filterChanging(text) {
        if (text === "")
            checkAll = false
    }

    onModelChanged: genfillSelectedIdList()
    Connections {
        target: root.model
        ignoreUnknownSignals: true
        function onRowsInserted() { root.genfillSelectedIdList() }
        function onRowsRemoved() { root.genfillSelectedIdList() }
        function onModelReset() { root.genfillSelectedIdList() }
        function onLayoutChanged() { root.genfillSelectedIdList() }
    }

    WizardTableViewer {
        id: viewer
        objectName: "deviceTableViewer"
        anchors.fill: parent
        model: root.model
        ascendingImageSource: "../../img/autosetup/btn_sort_up.svg"
        descendingImageSource: "../../img/autosetup/btn_sort_down.svg"
        defaultSortingColIdx: -1
        sortingColumn: 2
        sortingStatus: 1 << 2
        // the check-box column never sorts
        ignoredSortingCols: 1

        headerDelegate: Item {
            height: viewer.titleHeight
            TableHeaderDelegate {
                anchors.fill: parent
                table: viewer
                visible: styleData.column !== 0
            }
            HeaderCheckBoxDelegate {
                anchors.fill: parent
                table: root
                visible: styleData.column === 0
            }
        }

        onTitleColSelected: if (columnIdx === 0) root.setCheckAll(!root.allVisibleSelected)
        onSortColumn: if (columnIdx > 0) root.sortByRole(role, ascending)
        onRowSelected: root.rowSelected(index)

        TableViewColumn { role: "idRole"; width: 42; movable: false; resizable: false
            delegate: ColCheckBoxDelegate { table: root } }
        TableViewColumn { role: "statusRole"; title: qsTr("Status"); width: 100; movable: false
            delegate: ColStatusDelegate { table: root } }
        TableViewColumn { role: "ipRole"; title: qsTr("IP"); width: 150; movable: false }
        TableViewColumn { role: "macRole"; title: qsTr("MAC"); width: 200; movable: false }
        TableViewColumn { role: "portRole"; title: qsTr("Port"); width: 90; movable: false }
        TableViewColumn { role: "modelRole"; title: qsTr("Model"); width: 160; movable: false }
        TableViewColumn { role: "brandRole"; title: qsTr("Brand"); movable: false
            width: Math.max(75, viewer.width - 42 - 100 - 150 - 200 - 90 - 160 - 30)
            delegate: ColBrandDelegate { } }
    }

    // a wheel over the table counts as a use of the page; the table still scrolls
    MouseArea {
        objectName: "tableWheelWatch"
        anchors.fill: viewer
        acceptedButtons: Qt.NoButton
        onWheel: {
            root.tableScrollManipulated()
            wheel.accepted = false
        }
    }

    // while a search runs the title bar takes no clicks
    MouseArea {
        objectName: "titleBarBlocker"
        width: parent.width
        height: viewer.titleHeight
        visible: root.searching
        acceptedButtons: Qt.AllButtons
    }

    Column {
        objectName: "deviceNotFound"
        anchors.centerIn: parent
        visible: root.rowCount === 0 && !root.searching
        spacing: 10
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            height: 120
            sourceSize: Qt.size(160, 120)
            source: "../../img/autosetup/illustration_device_not_found.svg"
        }
    }
}
