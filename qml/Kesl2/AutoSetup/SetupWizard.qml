import QtQuick 2.15
import "../fonts"
import "../Common"
import "../Common/NAS"
import "Construction"
import "."

// The automatic set-up wizard: it searches the network for cameras, leads through the device page,
// the recording options and the construction, and relays what the pages ask of the plug-ins.
Rectangle {
    id: wizard

    readonly property int wizardStep: core.step
    readonly property var nasServerModel: recordings ? recordings.getNASServerModel() : null
    readonly property var nasServerDirModel: recordings ? recordings.getNASServerDirModel() : null
    readonly property var volumeModel: recordings ? recordings.getVolumeModel() : null
    readonly property var recordingGroupModel: recordings ? recordings.getRecordingGroupModel() : null
    readonly property var search: typeof DeviceSearchPlugin !== "undefined" ? DeviceSearchPlugin : null
    readonly property var recordings: typeof RecordingManagementPlugin !== "undefined" ? RecordingManagementPlugin : null
    readonly property alias cameraModelLogic: cameraLogic
    readonly property alias addDeviceLoader: addDeviceLoader
    readonly property alias recordingOptionsLoader: recordingOptionsLoader
    readonly property alias constructionPage: construction
    readonly property alias startTimer: startTimer
    readonly property alias headline: headline
    readonly property alias notification: notification

    signal preloadCamera()
    signal autoSetupFinished()
    signal autoSetupClosed()
    signal cancelWhenIncompleted()

    color: "#1b1c1f"

    QtObject {
        id: core
        property int step: AutoSetupPageType.welcome
        property int searchFlag: SearchFlags.unmanagedOnly | SearchFlags.onvifCombined
        property bool searching: false
        // the table's sort, kept across searches and visits
        property string currentSortRole: "ipRole"
        property bool currentSortAscending: true
    }

    function _page() { return addDeviceLoader.item }
    function _options() { return recordingOptionsLoader.item }

    function sortAgain() {
        cameraLogic.sort(CameraModelRoles[core.currentSortRole], core.currentSortAscending)
    }
    function refreshStorage() {
        if (recordings) {
            recordings.getVolume()
            recordings.getRecordingGroup()
        }
    }
    function showNotification(text) {
        notification.text = text
        notification.visible = true
        notification.hideTimer.restart()
    }

    // Sorts, then (re)creates the page over the live models; the step changes only when asked.
    function openAddDevicePage(setStep) {
        sortAgain()
        addDeviceLoader.active = true
        var p = _page()
        p.deviceModel = cameraLogic.sortFilteredModel
        p.deviceModelWithOutFilter = cameraLogic.sourceModel
        p.setIsSearchingStatus(core.searching)
        p.resetDeviceSetup()
        if (setStep !== false)
            core.step = AutoSetupPageType.addDevice
    }
    function researchDevice() {
        var p = _page()
        if (p) {
            p.deviceModel = emptyModel.createObject(wizard)
            p.setIsSearchingStatus(true)
        }
        cameraLogic.setFilter("")
        core.searching = true
        if (search)
            search.refreshDevices(SearchType.camera, core.searchFlag)
        startTimer.restart()
    }
    function openRecordingOptions() {
        refreshStorage()
        recordingOptionsLoader.active = true
        core.step = AutoSetupPageType.recordingOptions
        _options().resetRecordingSetup()
    }
    function markPagesDirty() {
        var pages = [_page(), _options()]
        for (var i = 0; i < pages.length; ++i) {
            if (pages[i]) {
                pages[i].closePopupPanel()
                pages[i].markDirty()
            }
        }
        wizard.forceActiveFocus()
    }
    function headlineTextOf(step) {
        return step === AutoSetupPageType.addDevice ? qsTr("Add device")
             : step === AutoSetupPageType.recordingOptions ? qsTr("Recording options")
             : qsTr("Auto setup")
    }

    Component { id: emptyModel; ListModel { } }

    CameraModelLogic { id: cameraLogic }

    Timer {
        id: startTimer
        interval: 1000
        onTriggered: wizard.openAddDevicePage(core.step !== AutoSetupPageType.recordingOptions)
    }

    // Clicks anywhere on the background close the pages' pop-ups and count as a use of the page.
    MouseArea {
        objectName: "wizardBackground"
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onPressed: wizard.markPagesDirty()
    }

    Headline {
        id: headline
        objectName: "autoSetupHeadline"
        width: parent.width
        headlineText: wizard.headlineTextOf(core.step)
        onAutoSetupClosed: wizard.autoSetupClosed()
        onHeadlineManipulated: wizard.markPagesDirty()
    }

    WelcomPage {
        objectName: "welcomePage"
        y: headline.height
        width: parent.width
        height: parent.height - headline.height
        visible: core.step === AutoSetupPageType.welcome
        searchedDevices: cameraLogic.searchedDevices
        contentTopMargin: Math.round(wizard.height * 0.4) - headline.height
    }

    Loader {
        id: addDeviceLoader
        objectName: "addDeviceLoader"
        y: headline.height
        width: parent.width
        height: parent.height - headline.height
        active: false
        source: "AddDevice/AddDevicePage.qml"
        onLoaded: item.searchedDevices = Qt.binding(function () { return cameraLogic.searchedDevices })
    }
    Connections {
        target: addDeviceLoader.item
        function onNextStep() {
            var p = wizard._page()
            construction.insertedDeviceIds = p.selectedDeviceIds.slice()
            construction.useNtp = p.useNtp
            addDeviceLoader.active = false
            wizard.openRecordingOptions()
        }
        function onClickCancelButton() { wizard.cancelWhenIncompleted() }
        function onFilterTextChanged(text) {
            cameraLogic.setFilter(String(text).trim())
            wizard.sortAgain()
        }
        function onSortByRole(role, ascending) {
            core.currentSortRole = role
            core.currentSortAscending = ascending
            wizard.sortAgain()
        }
        function onResearchDevice() { wizard.researchDevice() }
        function onAuthorize(idList, username, password) {
            for (var i = 0; i < idList.length; ++i)
                wizard.search.authorize(idList[i], username, password)
        }
        function onManuallyAddDevice(hostName, host, port, modelName, brand, mac, url, useSSL, streamingProtocol) {
            var p = parseInt(port)
            wizard.search.moveToTopOfModel(host, p)
            wizard.search.addDevice(hostName, SearchType.camera, host, p, modelName, brand, mac, url, "", useSSL,
                                    streamingProtocol)
        }
        function onImportDevice(fileUrl) {
            var list = wizard.search.importDevices(fileUrl)
            if (!list || list.length === 0) {
                wizard.showNotification(qsTr("Failed to import"))
                return
            }
            var p = wizard._page()
            if (p)
                p.handleImportDevices(list)
        }
    }

    Loader {
        id: recordingOptionsLoader
        objectName: "recordingOptionsLoader"
        y: headline.height
        width: parent.width
        height: parent.height - headline.height
        active: false
        source: "RecordingOptions/RecordingOptionsPage.qml"
        onLoaded: {
            item.volumeModel = Qt.binding(function () { return wizard.volumeModel })
            item.recordingGroupModel = Qt.binding(function () { return wizard.recordingGroupModel })
            item.nasServerModel = Qt.binding(function () { return wizard.nasServerModel })
            item.nasServerDirModel = Qt.binding(function () { return wizard.nasServerDirModel })
        }
    }
    Connections {
        target: recordingOptionsLoader.item
        function onBack() {
            recordingOptionsLoader.active = false
            wizard.openAddDevicePage(false)
            core.step = AutoSetupPageType.addDevice
            wizard._page().searchAgain()
        }
        function onReadyToCreate(unusedVolumeIdxList, removeVolumeInfo) {
            var o = wizard._options()
            construction.recScheduleType = o.recordingScheduleType
            construction.recScheduleContent = o.recordingScheduleContent
            recordingOptionsLoader.active = false
            construction.openAndCreateRecGroup(unusedVolumeIdxList, removeVolumeInfo)
        }
        function onCancelBtnClicked() { wizard.cancelWhenIncompleted() }
        function onNasSetupPageOpened() { wizard.recordings.getNASServers() }
        function onNasAddServerCanceled() { wizard.recordings.ignoreAddNASServerResponse() }
        function onNasServerAdded(host, logonDomain, username, password) {
            if (wizard.recordings.addNASServer(host, logonDomain, username, password) === false)
                wizard._options().addNASResult(NASResultCode.unknown)
        }
        function onNasFolderOpened(path, logonDomain, username, password) {
            if (wizard.recordings.getNASServerDir(path, logonDomain, username, password) === false)
                wizard._options().openNASFolderResult(NASResultCode.unknown, "")
        }
        function onNasRecordingPathAdded(path, logonDomain, username, password) {
            wizard.recordings.addNASPathToVolume(path, logonDomain, username, password)
        }
    }

    ConstructionPage {
        id: construction
        objectName: "constructionPage"
        y: headline.height
        width: parent.width
        height: parent.height - headline.height
        volumeModel: wizard.volumeModel
        recordingGroupModel: wizard.recordingGroupModel
        onBackToSetting: {
            close()
            wizard.openRecordingOptions()
        }
        onFinished: {
            close()
            core.step = AutoSetupPageType.done
            wizard.preloadCamera()
            wizard.autoSetupFinished()
        }
    }

    Connections {
        target: wizard.search
        ignoreUnknownSignals: true
        function onSearchDevicesResp(done) {
            wizard.sortAgain()
            if (done !== true)
                return
            core.searching = false
            if (startTimer.running) {
                startTimer.stop()
                wizard.openAddDevicePage(core.step !== AutoSetupPageType.recordingOptions)
            }
            var p = wizard._page()
            if (p)
                p.setIsSearchingStatus(false)
        }
        function onDeviceAuthorized(id) {
            var p = wizard._page()
            if (p)
                p.deviceAuthorized(id)
        }
        function onAddDeviceResp(devID) {
            var p = wizard._page()
            if (p)
                p.handleAddDeviceResp(devID)
        }
        function onImportFileNotAllCorrect(numWrongFormat) {
            wizard.showNotification(qsTr("Failed to import %1 devices").arg(numWrongFormat))
        }
    }
    Connections {
        target: wizard.recordings
        ignoreUnknownSignals: true
        function onAddNASServerResponded(result, srvId) {
            var o = wizard._options()
            if (o)
                o.addNASResult(result, srvId)
            if (result === NASResultCode.nonError)
                wizard.recordings.getNASServers()
        }
        function onGetNASServerDirResponded(result, path) {
            var o = wizard._options()
            if (o)
                o.openNASFolderResult(result, path)
        }
    }

    // A short warning that goes by itself.
    Rectangle {
        id: notification
        objectName: "autoSetupNotification"
        property alias text: notificationText.text
        readonly property alias hideTimer: hideTimer
        visible: false
        z: 20
        anchors.horizontalCenter: parent.horizontalCenter
        y: headline.height + 20
        width: notificationRow.width + 40
        height: 48
        radius: 2
        color: "#33393d"
        Row {
            id: notificationRow
            anchors.centerIn: parent
            spacing: 10
            Image {
                width: 24
                height: 24
                sourceSize: Qt.size(24, 24)
                source: "../img/icon_global_warning.svg"
            }
            Text {
                id: notificationText
                objectName: "autoSetupNotificationText"
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
        }
        Timer {
            id: hideTimer
            interval: 3000
            onTriggered: notification.visible = false
        }
    }

    Component.onCompleted: {
        core.searching = true
        if (search)
            search.searchDevices(SearchType.camera, core.searchFlag)
        refreshStorage()
        startTimer.start()
    }
}
