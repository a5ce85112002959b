import QtQuick 2.15

// The found cameras: every device the search saw (sourceModel), the sorting and filtering view the
// device table shows (sortFilteredModel) and how many were found.
Item {
    id: logic

    property var sourceModel: null
    property var sortFilteredModel: null
    readonly property int searchedDevices: d.count

    function refreshCount() {
        var m = sourceModel
        d.count = !m ? 0 : (typeof m.rowCount === "function" ? m.rowCount() : (m.count || 0))
    }
    function setFilter(text) {
        if (sortFilteredModel && typeof sortFilteredModel.setFilterFixedString === "function")
            sortFilteredModel.setFilterFixedString(text)
    }
    // role: a role name of CameraModelRoles
    function sort(roleNumber, ascending) {
        if (sortFilteredModel && typeof sortFilteredModel.sortByRole === "function" && roleNumber !== undefined)
            sortFilteredModel.sortByRole(roleNumber, ascending ? Qt.AscendingOrder : Qt.DescendingOrder)
    }

    QtObject {
        id: d
        property int count: 0
    }

    Connections {
        target: logic.sourceModel
        ignoreUnknownSignals: true
        function onRowsInserted() { logic.refreshCount() }
        function onRowsRemoved() { logic.refreshCount() }
        function onModelReset() { logic.refreshCount() }
    }

    Component.onCompleted: {
        if (typeof DeviceSearchPlugin !== "undefined" && DeviceSearchPlugin) {
            sourceModel = DeviceSearchPlugin.getCameraModel()
            sortFilteredModel = DeviceSearchPlugin.getCameraSortFilterModel()
        }
        refreshCount()
        setFilter("")
    }
}
