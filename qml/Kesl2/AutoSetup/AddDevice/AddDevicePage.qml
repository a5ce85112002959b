import QtQuick 2.15
import "../../fonts"
import "../../Common/Button"
import "../../Common/CheckBox"
import "../../KorvQuick/KvButton"
import "DeviceRows.js" as Rows
import ".."
import "."

// The wizard's first page: the devices the search found, their choice and authorisation, and
// Next, which goes on once every chosen device is authorised or accepted while offline.
Item {
    id: page

    property bool searching: false
    property bool dirty: false
    property alias useNtp: ntpBox.checked
    readonly property bool isSearching: searching
    readonly property var selectedDeviceIds: setupPanel.insertedDeviceIds
    property int searchedDevices: 0
    property var deviceModel: null
    property var deviceModelWithOutFilter: null
    readonly property alias setupPanel: setupPanel
    readonly property alias batchAuthorize: batch
    readonly property alias offlineWarning: offlineWarning

    signal nextStep()
    signal clickCancelButton()
    signal filterTextChanged(string text)
    signal sortByRole(string role, bool ascending)
    signal researchDevice()
    signal authorize(var idList, string username, string password)
    signal manuallyAddDevice(string hostName, string host, string port, string modelName, int brand, string mac,
                             string url, bool useSSL, string streamingProtocol)
    signal importDevice(url fileUrl)

    function markDirty() { dirty = true }
    function searchAgain() {
        markDirty()
        setupPanel.clearFilter()
        setupPanel.table.cleanAllCheck()
        researchDevice()
    }
    function setIsSearchingStatus(on) { searching = on }
    function deviceAuthorized(id) { batch.update(id) }
    function handleAddDeviceResp(devID) {
        setupPanel.table.scrollToTop()
        setupPanel.table.selectDevice(devID)
    }
    function handleImportDevices(list) { setupPanel.handleImportDevices(list) }
    function resetDeviceSetup() { dirty = !(searchedDevices > 0) }
    function selectAllDevices() { setupPanel.table.setCheckAll(true) }
    function closePopupPanel() { setupPanel.closePopupPanel() }

    function _chosenOffline(ids) {
        for (var i = 0; i < ids.length; ++i) {
            var s = Rows.field(deviceModelWithOutFilter, ids[i], "statusRole")
            if (s === DeviceStatusType.disconnected || s === DeviceStatusType.offlineAuthed)
                return true
        }
        return false
    }
    // Next: devices not yet authorised go to the batch panel first; offline ones are confirmed.
    function tryInsertCamera() {
        var ids = setupPanel.insertedDeviceIds
        if (ids.length === 0)
            return
        batch.createModel(ids)
        if (batch.count > 0) {
            batch.open()
            return
        }
        if (_chosenOffline(ids))
            offlineWarning.open()
        else
            nextStep()
    }

    WizardStepBanner {
        id: banner
        objectName: "addDeviceStepBanner"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
        step: AutoSetupPageType.addDevice
    }

    DeviceSetupPanel {
        id: setupPanel
        objectName: "deviceSetupPanel"
        x: Math.round(parent.width * 0.05)
        y: banner.y + banner.height + 20
        width: parent.width - 2 * x
        height: tableHeight + 48
        tableHeight: Math.max(Math.round(page.height * 0.48), 160)
        deviceModel: page.deviceModel
        deviceModelWithOutFilter: page.deviceModelWithOutFilter
        searchedDevices: page.searchedDevices
        searching: page.searching
        onUserAction: page.markDirty()
        onFilterTextChanged: page.filterTextChanged(text)
        onSortByRole: page.sortByRole(role, ascending)
        onResearchDevice: page.searchAgain()
        onAuthorize: page.authorize(idList, username, password)
        onManuallyAddDevice: page.manuallyAddDevice(hostName, host, port, modelName, brand, mac, url, useSSL,
                                                    streamingProtocol)
        onImportDevice: page.importDevice(fileUrl)
    }

    CheckBox {
        id: ntpBox
        objectName: "ntpCheckBox"
        x: setupPanel.x
        y: setupPanel.y + setupPanel.height + 12
        checked: true
        text: qsTr("Synchronize camera time with system")
        onClicked: page.markDirty()
    }

    Row {
        anchors.right: setupPanel.right
        y: ntpBox.y + 40
        spacing: 6
        TextButton {
            objectName: "btnNext"
            minWidth: 100
            text: qsTr("Next")
            enabled: page.selectedDeviceIds.length > 0 && !page.searching
            buttonColor: KvButtonAppearance.buttonColor
            onClicked: {
                page.markDirty()
                page.tryInsertCamera()
            }
        }
        TextButton {
            objectName: "btnCancel"
            minWidth: 90
            text: qsTr("Cancel")
            enabled: !page.searching
            buttonColor: "transparent"
            borderWidth: 1
            borderColor: "#999999"
            onClicked: {
                page.markDirty()
                page.clickCancelButton()
            }
        }
    }

    BatchAuthorizePanelLoader {
        id: batch
        objectName: "batchAuthorizePanelLoader"
        anchors.centerIn: parent
        deviceModelWithOutFilter: page.deviceModelWithOutFilter
        // only the listed devices get the credentials: a chosen device that is authorised already
        // keeps the account it works with
        onAuthorize: page.authorize(batch.listedIds(), username, password)
        onTryInsertCamera: page.tryInsertCamera()
    }

    AddOfflineCamWarningDialog {
        id: offlineWarning
        anchors.centerIn: parent
        onAddAnyway: page.nextStep()
    }
}
