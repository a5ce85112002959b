import QtQuick 2.15
import QtQuick.Dialogs 1.3
import "../../Common"
import "DeviceRows.js" as Rows
import "."

// The bar, the device table and the pop-up panels of the device page. insertedDeviceIds is what
// the page hands on: the ascending selection while the filter hides no row, else the selected ids
// among the shown rows, in the order they were chosen.
Item {
    id: panel

    property var deviceModel: null
    property var deviceModelWithOutFilter: null
    property int searchedDevices: 0
    property bool searching: false
    property int tableHeight: 160
    readonly property var insertedDeviceIds: table.rowCount === searchedDevices
                                             ? table.selectedIdList
                                             : table.selectionOrder.filter(function (id) {
                                                 return table.visibleIds.indexOf(id) >= 0 })
    readonly property alias table: table
    readonly property alias control: control
    readonly property alias authorizePanel: authorizePanel
    readonly property alias manualPanel: manualPanel
    readonly property alias importDialogLoader: importDialogLoader

    signal userAction()
    signal filterTextChanged(string text)
    signal sortByRole(string role, bool ascending)
    signal researchDevice()
    signal authorize(var idList, string username, string password)
    signal manuallyAddDevice(string hostName, string host, string port, string modelName, int brand, string mac,
                             string url, bool useSSL, string streamingProtocol)
    signal importDevice(url fileUrl)

    function clearFilter() { control.clearFilter() }
    function closePopupPanel() {
        authorizePanel.close()
        manualPanel.close()
    }
    function anyChosenOffline() { return table.hasSelectedDisconnectCam() }
    function openAuthorizePanel() { control.openAuthorizePanel() }
    // Each entry of a device list goes to the search as a manual addition.
    function handleImportDevices(list) {
        for (var i = 0; i < list.length; ++i) {
            var e = list[i] || {}
            manuallyAddDevice(String(e.hostName || ""), String(e.host || ""), String(e.port === undefined ? "" : e.port),
                              String(e.modelName || ""), Rows.brandOf(e.brand, DeviceBrand), String(e.mac || ""),
                              "", false, "TCP")
        }
    }
    // A pop-up opens centred under its button, one pixel below it.
    // Centred under the button, as far as the panel lets it: the tool buttons sit at the right end,
    // where a centred pop-up would be cut off by the window's edge.
    function placeUnder(popup, position) {
        popup.x = Math.max(0, Math.min(panel.width - popup.width, Math.round(position.x - popup.width / 2)))
        popup.y = position.y + 1
    }

    DeviceSetupControl {
        id: control
        objectName: "deviceSetupControl"
        width: parent.width
        searching: panel.searching
        searchedDevices: panel.searchedDevices
        chosenDevices: panel.insertedDeviceIds.length
        onClickRefreshButton: {
            panel.userAction()
            panel.researchDevice()
        }
        onFilterTextChanged: {
            panel.userAction()
            table.filterChanging(text)
            panel.filterTextChanged(text)
            table.genfillSelectedIdList()
        }
        onClickAuthorizeButton: {
            panel.userAction()
            if (checked) {
                authorizePanel.showOfflineWarning = panel.anyChosenOffline()
                panel.placeUnder(authorizePanel, position)
                authorizePanel.forceActiveFocus()
            } else {
                authorizePanel.close()
            }
        }
        onClickAddButton: {
            panel.userAction()
            if (checked) {
                panel.placeUnder(manualPanel, position)
                manualPanel.forceActiveFocus()
            } else {
                manualPanel.close()
            }
        }
        onClickImportButton: {
            panel.userAction()
            importDialogLoader.active = true
            importDialogLoader.item.open()
        }
    }

    DeviceTable {
        id: table
        objectName: "deviceTable"
        y: control.height + 8
        width: parent.width
        height: panel.tableHeight
        model: panel.deviceModel
        searching: panel.searching
        onManualClickCheckBox: panel.userAction()
        onSelectAllChecked: panel.userAction()
        onSelectNoneChecked: panel.userAction()
        onSortByRole: {
            panel.userAction()
            panel.sortByRole(role, ascending)
        }
        onOpenAuthorizePanel: panel.openAuthorizePanel()
        onRowSelected: panel.userAction()
        onTableScrollManipulated: panel.userAction()
    }

    SelectedDeviceAuthorizePanel {
        id: authorizePanel
        z: 10
        selectedDevicesNumber: panel.insertedDeviceIds.length
        onClickAuthorizeButton: panel.authorize(panel.insertedDeviceIds, user, password)
        onVisibleChanged: if (!visible && !control.authorizeButton.activeFocus) control.authorizeButton.checked = false
    }
    ManuallyAddDevicePanel {
        id: manualPanel
        z: 10
        onClickAddDeviceButton: {
            panel.manuallyAddDevice("", host, String(port), "", brand, mac, url, useSSL, streamingProtocol)
            panel.clearFilter()
        }
        onVisibleChanged: if (!visible && !control.addButton.activeFocus) control.addButton.checked = false
    }
    Loader {
        id: importDialogLoader
        objectName: "importDialogLoader"
        active: false
        sourceComponent: FileDialog {
            objectName: "importDeviceDialog"
            title: qsTr("Import devices from device list")
            selectExisting: true
            folder: "file:///" // the top of the file system ("/" alone would resolve in the resources)
            nameFilters: [qsTr("Comma-separated value files (*.csv)")]
            onAccepted: {
                panel.importDevice(fileUrl)
                panel.clearFilter()
            }
            onVisibleChanged: if (!visible) control.importButton.checked = false
        }
    }
}
