import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/AutoSetup"
import "qrc:/Kesl2/AutoSetup/AddDevice"
import "qrc:/Kesl2/Common/NAS"
import "WizardFixtures.js" as Fx
import "WizardBench.js" as Bench

// The set-up wizard's frame: the start, the page sequence, the requests it relays to the plug-ins
// and its headline.
TestCase {
    id: tc
    name: "AutoSetupFrame"
    width: 1200
    height: 860
    visible: true
    when: windowShown

    Component { id: wizardComponent; SetupWizard { } }
    Component { id: autoSetupComponent; AutoSetup { width: 1200; height: 860 } }
    Component { id: spyComponent; SignalSpy { } }
    Component {
        id: windowComponent
        Window {
            width: 900
            height: 600
            visible: true
            property alias wizard: inner
            SetupWizard { id: inner; anchors.fill: parent }
        }
    }

    readonly property var fakes: ({ search: DeviceSearchPlugin })

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function make(rows) { return Bench.make(tc, wizardComponent, modelFixture, fakes, rows === undefined ? Fx.mixed() : rows) }
    function argsOf(fake, name) { return fake.callsOf(name).map(function (c) { return c.args }) }

    function init() {
        benchControl.resetFake("DeviceSearchPlugin")
        benchControl.resetFake("RecordingManagementPlugin")
        framework.clearRecords()
    }

    function test_singletons() {
        compare([AutoSetupPageType.welcome, AutoSetupPageType.addDevice, AutoSetupPageType.recordingOptions,
                 AutoSetupPageType.done], [0, 1, 2, 3])
        compare([SearchFlags.unmanagedOnly, SearchFlags.checkAuthStatus, SearchFlags.onvifCombined], [1, 2, 4])
        compare([BrandName.korvane, BrandName.onvif, BrandName.rtsp], ["krvn", "onvif", "rtsp"])
        compare([CameraModelRoles.idRole, CameraModelRoles.ipRole, CameraModelRoles.statusRole,
                 CameraModelRoles.ipForSortRole, CameraModelRoles.streamingProtocolRole], [256, 259, 262, 265, 274])
        compare([DeviceStatusType.authorizing, DeviceStatusType.authFail, DeviceStatusType.offlineAuthed,
                 DeviceStatusType.noAuthorize], [0, 2, 5, 6])
        compare([DeviceSearchRoles.idRole, DeviceSearchRoles.ipRole, DeviceSearchRoles.brandRole], [257, 263, 272])
    }

    function test_start_searches_and_asks_for_storage() {
        var m = make()
        compare(argsOf(DeviceSearchPlugin, "searchDevices"), [[1, 5]])
        compare(RecordingManagementPlugin.callsOf("getVolume").length, 1)
        compare(RecordingManagementPlugin.callsOf("getRecordingGroup").length, 1)
        compare(m.wizard.wizardStep, AutoSetupPageType.welcome)
        compare(m.wizard.headline.headlineText, "Auto setup")
    }

    function test_page_opens_when_the_search_ends_or_at_one_second_data() {
        return [
            { tag: "search done at once", done: true },
            { tag: "search still running", done: false }
        ]
    }
    function test_page_opens_when_the_search_ends_or_at_one_second(row) {
        var started = Date.now()   // before the wizard, whose second starts when it is made
        var m = make([])
        var w = m.wizard
        var text = findChild(w, "welcomeText")
        compare(text.text, "Searching devices")
        modelFixture.insertRecord(m.source, "foundCamera", Fx.cam(1, "10.0.0.1"))
        modelFixture.insertRecord(m.source, "foundCamera", Fx.cam(2, "10.0.0.2"))
        compare(text.text, "2 devices found")
        var stepped = Timing.watch(w, "wizardStep")
        if (row.done) {
            DeviceSearchPlugin.emitNow("searchDevicesResp", true)
            compare(w.wizardStep, AutoSetupPageType.addDevice)
            verify(!w.startTimer.running)
            verify(!w.addDeviceLoader.item.isSearching)
        } else {
            DeviceSearchPlugin.emitNow("searchDevicesResp", false)
            compare(w.wizardStep, AutoSetupPageType.welcome)
            tryCompare(w, "wizardStep", AutoSetupPageType.addDevice, 10000)
            var after = Timing.after(stepped, started)
            verify(after >= 900, "opened after " + after + " ms")
            verify(w.addDeviceLoader.item.isSearching)
            DeviceSearchPlugin.emitNow("searchDevicesResp", true)
            verify(!w.addDeviceLoader.item.isSearching)
        }
        verify(!findChild(w, "welcomePage").visible)
        compare(w.headline.headlineText, "Add device")
        var page = w.addDeviceLoader.item
        compare(page.searchedDevices, 2)
        compare(page.deviceModel, m.proxy)
        compare(page.deviceModelWithOutFilter, m.source)
    }

    function test_sort_is_remembered_and_filter_trimmed() {
        var m = make()
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        compare(m.proxy.sortRole, CameraModelRoles.ipRole)
        compare(Bench.ipsOf(m.proxy), ["10.0.0.12", "10.0.0.15", "10.0.0.7", "172.16.0.3", "192.168.1.9"])
        page.sortByRole("modelRole", false)
        compare(m.proxy.sortRole, CameraModelRoles.modelRole)
        compare(m.proxy.get(0).modelRole, "KV-109")
        // something else sorts the view: the next search answer puts the remembered sort back
        m.proxy.sortByRole(CameraModelRoles.ipRole, Qt.AscendingOrder)
        DeviceSearchPlugin.emitNow("searchDevicesResp", false)
        compare(m.proxy.sortRole, CameraModelRoles.modelRole)
        compare(m.proxy.get(0).modelRole, "KV-109")
        // and after a filter change
        m.proxy.sortByRole(CameraModelRoles.ipRole, Qt.AscendingOrder)
        page.filterTextChanged("  10.0.0 ")
        compare(Bench.ipsOf(m.proxy), ["10.0.0.7", "10.0.0.15", "10.0.0.12"])
        // the filter looks in MAC, port, model and brand name too
        page.filterTextChanged("ONVIF")
        compare(Bench.ipsOf(m.proxy), ["10.0.0.12"])
        page.filterTextChanged("4D:09")
        compare(Bench.ipsOf(m.proxy), ["192.168.1.9"])
        page.filterTextChanged("87")
        compare(Bench.ipsOf(m.proxy), ["10.0.0.7"])
    }

    function test_search_again() {
        var m = make()
        var w = m.wizard
        var page = Bench.openPage(tc, w, DeviceSearchPlugin)
        var box = findChild(page, "deviceFilterBox")
        box.text = "192"
        compare(m.proxy.count, 1)
        mouseClick(findChild(page, "btnSearchAgain"))
        verify(page.deviceModel !== m.proxy)
        compare(page.deviceModel.count, 0)
        verify(page.isSearching)
        compare(box.text, "")
        compare(m.proxy.count, 5)
        compare(argsOf(DeviceSearchPlugin, "refreshDevices"), [[1, 5]])
        verify(w.startTimer.running)
        verify(page.dirty)
        DeviceSearchPlugin.emitNow("searchDevicesResp", true)
        compare(w.addDeviceLoader.item.deviceModel, m.proxy)
        verify(!w.addDeviceLoader.item.isSearching)
        verify(!w.startTimer.running)
    }

    function test_authorize_add_and_import_requests() {
        var m = make()
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        page.authorize([9, 2], "admin", "pw-Secret!1")
        compare(argsOf(DeviceSearchPlugin, "authorize"), [[9, "admin", "pw-Secret!1"], [2, "admin", "pw-Secret!1"]])
        page.manuallyAddDevice("", "10.1.1.1", "8080", "", 1, "AA:BB", "", true, "HTTPS")
        var calls = DeviceSearchPlugin.recordedCalls().filter(function (c) {
            return c.name === "moveToTopOfModel" || c.name === "addDevice" })
        compare(calls.map(function (c) { return c.name }), ["moveToTopOfModel", "addDevice"])
        compare(calls[0].args, ["10.1.1.1", 8080])
        compare(calls[1].args, ["", 1, "10.1.1.1", 8080, "", 1, "AA:BB", "", "", true, "HTTPS"])
        // the answer selects the new device and makes its row current
        DeviceSearchPlugin.emitNow("addDeviceResp", 7)
        compare(page.setupPanel.table.selectedIdList, [7])
        compare(page.setupPanel.table.viewer.currentRow, Bench.ipsOf(m.proxy).indexOf("10.0.0.7"))
        // no password reaches the log
        verify(!framework.logs.some(function (l) { return String(l.text).indexOf("pw-Secret!1") >= 0
                                                          || String(l.text).indexOf("cam-secret") >= 0 }))
    }

    function test_import_data() {
        return [
            { tag: "nothing read", list: [], wrong: 0, text: "Failed to import", adds: 0 },
            { tag: "some rows wrong", wrong: 3, text: "Failed to import 3 devices", adds: 2,
              list: [{ hostName: "h1", host: "10.2.0.1", port: "80", modelName: "m1", brand: "onvif", mac: "M1" },
                     { hostName: "", host: "10.2.0.2", port: 554, modelName: "", brand: "RTSP", mac: "" }] },
        ]
    }
    function test_import(row) {
        var m = make()
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        DeviceSearchPlugin.returns.importDevices = row.list
        page.importDevice("file:///tmp/devices.csv")
        if (row.wrong)
            DeviceSearchPlugin.emitNow("importFileNotAllCorrect", row.wrong)
        compare(argsOf(DeviceSearchPlugin, "importDevices"), [["file:///tmp/devices.csv"]])
        verify(m.wizard.notification.visible)
        compare(findChild(m.wizard, "autoSetupNotificationText").text, row.text)
        compare(DeviceSearchPlugin.callsOf("addDevice").length, row.adds)
        // it goes by itself
        m.wizard.notification.hideTimer.interval = 10
        m.wizard.notification.hideTimer.restart()
        tryVerify(function () { return !m.wizard.notification.visible })
    }

    function test_page_sequence() {
        var m = make()
        var w = m.wizard
        var page = Bench.openPage(tc, w, DeviceSearchPlugin)
        page.setupPanel.table.toggleDevice(5, true, true)
        page.setupPanel.table.toggleDevice(7, true, true)
        page.useNtp = false
        var chosen = page.selectedDeviceIds
        page.nextStep()
        compare(w.wizardStep, AutoSetupPageType.recordingOptions)
        compare(w.headline.headlineText, "Recording options")
        compare(w.addDeviceLoader.status, Loader.Null)
        compare(w.constructionPage.insertedDeviceIds, [5, 7])
        verify(w.constructionPage.insertedDeviceIds !== chosen)
        compare(w.constructionPage.useNtp, false)
        compare(RecordingManagementPlugin.callsOf("getVolume").length, 2)
        compare(RecordingManagementPlugin.callsOf("getRecordingGroup").length, 2)
        var options = w.recordingOptionsLoader.item
        compare(options.volumeModel, w.volumeModel)

        // Back: a new device page, searching again
        options.back()
        compare(w.wizardStep, AutoSetupPageType.addDevice)
        compare(w.recordingOptionsLoader.status, Loader.Null)
        page = w.addDeviceLoader.item
        verify(page.isSearching)
        compare(page.selectedDeviceIds, [])
        compare(argsOf(DeviceSearchPlugin, "refreshDevices"), [[1, 5]])
        DeviceSearchPlugin.emitNow("searchDevicesResp", true)

        page.setupPanel.table.toggleDevice(5, true, true)
        page.nextStep()
        options = w.recordingOptionsLoader.item
        options.readyToCreate([0, 1], [{ groupID: "g1", path: "D:\\Recordings" }])
        compare(w.recordingOptionsLoader.status, Loader.Null)
        verify(w.constructionPage.visible)
        compare(w.constructionPage.unusedVolumeIdxList, [0, 1])
        compare(w.constructionPage.removeVolumeInfo[0].groupID, "g1")

        w.constructionPage.backToSetting()
        verify(!w.constructionPage.visible)
        compare(w.wizardStep, AutoSetupPageType.recordingOptions)
        verify(w.recordingOptionsLoader.item !== null)

        var order = []
        w.preloadCamera.connect(function () { order.push("preloadCamera") })
        w.autoSetupFinished.connect(function () { order.push("autoSetupFinished") })
        w.recordingOptionsLoader.item.readyToCreate([], [])
        w.constructionPage.finished()
        compare(w.wizardStep, AutoSetupPageType.done)
        compare(order, ["preloadCamera", "autoSetupFinished"])
        compare(w.headline.headlineText, "Auto setup")
    }

    function test_cancel_on_either_page() {
        var m = make()
        var w = m.wizard
        var cancels = spy(w, "cancelWhenIncompleted")
        var page = Bench.openPage(tc, w, DeviceSearchPlugin)
        mouseClick(findChild(page, "btnCancel"))
        compare(cancels.count, 1)
        page.setupPanel.table.toggleDevice(5, true, true)
        page.nextStep()
        benchControl.waitForFrame(w.recordingOptionsLoader.item)
        mouseClick(findChild(w.recordingOptionsLoader.item, "btnCancel"))
        compare(cancels.count, 2)
    }

    function test_loader_relays_and_closes_when_finished() {
        var fakes2 = { search: DeviceSearchPlugin }
        var source = modelFixture.build(Fx.description(Fx.mixed()))
        DeviceSearchPlugin.returns = { getCameraModel: source, getCameraSortFilterModel: modelFixture.cameraSortFilterModel(source) }
        var loader = createTemporaryObject(autoSetupComponent, tc)
        verify(!loader.isOpened)
        loader.open()
        verify(loader.isOpened && loader.visible)
        var closed = spy(loader, "autoSetupClosed")
        var preload = spy(loader, "preloadCamera")
        loader.item.autoSetupClosed()
        compare(closed.count, 1)
        loader.item.constructionPage.finished()
        compare(preload.count, 1)
        verify(!loader.isOpened)
        verify(!loader.visible)
    }

    // The page's NAS panel, opened by its button (which asks for the servers), with the add form
    // filled in and sent.
    function openNAS(o) {
        mouseClick(findChild(o, "btnNewNASStorage"))
        verify(o.nasSetupPanel.visible)
        return o.nasSetupPanel
    }
    function connectForm(o) {
        var form = findChild(openNAS(o), "nasAddServerForm")
        findChild(form, "nasHostInput").text = "nas1"
        findChild(form, "nasPasswordInput").text = "nas-Secret9"
        verify(form.connect())
        return form
    }
    function test_nas_requests_data() {
        return [
            { tag: "page opened", act: function (o) { openNAS(o) }, calls: ["getNASServers"] },
            { tag: "add refused", refuse: "addNASServer", act: function (o) { return connectForm(o) },
              calls: ["getNASServers", "addNASServer"], failure: "Other errors" },
            { tag: "added", act: function (o) {
                var f = connectForm(o)
                RecordingManagementPlugin.emitNow("addNASServerResponded", NASResultCode.nonError, "s1")
                return f },
              calls: ["getNASServers", "addNASServer", "getNASServers"], failure: "", state: "done" },
            { tag: "add failed", act: function (o) {
                var f = connectForm(o)
                RecordingManagementPlugin.emitNow("addNASServerResponded", NASResultCode.logonFailed, "")
                return f },
              calls: ["getNASServers", "addNASServer"], failure: "Failed to connect" },
            { tag: "folder refused", refuse: "getNASServerDir", act: function (o) {
                openNAS(o)
                o.nasFolderOpened("\\\\nas1", "Host", "rec", "nas-Secret9") },
              calls: ["getNASServers", "getNASServerDir"], view: "addServer" },
            { tag: "folder answered", act: function (o) {
                openNAS(o)
                RecordingManagementPlugin.emitNow("getNASServerDirResponded", 0, "\\\\nas1\\rec") },
              calls: ["getNASServers"], view: "chooseFolder" },
            { tag: "recording path", act: function (o) { o.nasRecordingPathAdded("\\\\nas1\\rec", "Host", "rec", "nas-Secret9") },
              calls: ["addNASPathToVolume"] },
            { tag: "form cancelled", act: function (o) { o.nasAddServerCanceled() }, calls: ["ignoreAddNASServerResponse"] }
        ]
    }
    function test_nas_requests(row) {
        var m = make()
        var page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        page.setupPanel.table.toggleDevice(5, true, true)
        page.nextStep()
        var o = m.wizard.recordingOptionsLoader.item
        benchControl.waitForFrame(o)
        if (row.refuse) {
            var r = {}
            r[row.refuse] = false
            RecordingManagementPlugin.returns = r
        }
        RecordingManagementPlugin.clearCalls()
        var form = row.act(o)
        var nas = ["getNASServers", "addNASServer", "getNASServerDir", "addNASPathToVolume", "ignoreAddNASServerResponse"]
        compare(RecordingManagementPlugin.recordedCalls().map(function (c) { return c.name })
                .filter(function (n) { return nas.indexOf(n) >= 0 }), row.calls)
        if (row.failure !== undefined)
            compare(form.failureText, row.failure)
        if (row.state !== undefined)
            compare(form.connectState, row.state)
        if (row.view !== undefined)
            compare(o.nasSetupPanel.viewState, row.view)
        if (row.calls.indexOf("addNASServer") >= 0)
            compare(RecordingManagementPlugin.callsOf("addNASServer")[0].args, ["nas1", "Host", "", "nas-Secret9"])
        verify(!framework.logs.some(function (l) { return String(l.text).indexOf("nas-Secret9") >= 0 }))
        verify(!benchControl.consoleMessages().some(function (l) { return String(l).indexOf("nas-Secret9") >= 0 }))
    }

    function test_banner_data() {
        return [
            { tag: "welcome", step: 0, opacity: [0.3, 0.3, 0.3], solid: [false, false] },
            { tag: "add device", step: 1, opacity: [1, 0.3, 0.3], solid: [false, false] },
            { tag: "recording options", step: 2, opacity: [1, 1, 0.3], solid: [true, false] },
            { tag: "done", step: 3, opacity: [1, 1, 1], solid: [true, true] }
        ]
    }
    function test_banner(row) {
        var b = createTemporaryObject(bannerComponent, tc, { step: row.step })
        compare([0, 1, 2].map(function (i) { return findChild(b, "wizardStep" + i).opacity }), row.opacity)
        compare([0, 1].map(function (i) { return findChild(b, "wizardStepLine" + i).solid }), row.solid)
        compare([0, 1, 2].map(function (i) { return findChild(findChild(b, "wizardStep" + i), "wizardStepLabel").text }),
                ["Add device", "Recording options", "Ready to use"])
    }
    Component { id: bannerComponent; WizardStepBanner { } }

    function test_headline_moves_and_maximises_the_window() {
        var m = make()
        var win = createTemporaryObject(windowComponent, tc)
        benchControl.waitForFrame(win.contentItem)
        var w = win.wizard
        var page = Bench.openPage(tc, w, DeviceSearchPlugin)
        page.resetDeviceSetup()
        verify(!page.dirty)
        var area = findChild(w.headline, "headlineDragArea")
        var x0 = win.x, y0 = win.y
        mousePress(area, 300, 20)
        mouseMove(area, 310, 24, -1, Qt.LeftButton)
        mouseRelease(area, 310, 24)
        compare(win.x - x0, 10)
        compare(win.y - y0, 4)
        verify(page.dirty)
        // steps are whole pixels
        w.headline.toolbar.moveBy(2.7, -1.2)
        compare(win.x - x0, 12)
        compare(win.y - y0, 2)
        mouseDoubleClickSequence(area, 300, 20)
        tryCompare(win, "visibility", Window.Maximized)
        // a drag first returns a maximised window to its size
        mousePress(area, 300, 20)
        mouseMove(area, 305, 20, -1, Qt.LeftButton)
        mouseRelease(area, 305, 20)
        tryVerify(function () { return win.visibility !== Window.Maximized })
        var closed = spy(w, "autoSetupClosed")
        mouseClick(Bench.all(w.headline, "windowCloseButton").filter(function (b) {
            return b.visible && b.parent.visible })[0])
        compare(closed.count, 1)
    }

    function test_background_click_closes_pop_ups() {
        var m = make()
        var w = m.wizard
        var page = Bench.openPage(tc, w, DeviceSearchPlugin)
        page.resetDeviceSetup()
        mouseClick(findChild(page, "btnAddDevice"))
        verify(page.setupPanel.manualPanel.visible)
        page.dirty = false
        mouseClick(w, 5, w.height - 5, Qt.RightButton)
        verify(!page.setupPanel.manualPanel.visible)
        verify(page.dirty)
        verify(w.activeFocus)
    }
}
