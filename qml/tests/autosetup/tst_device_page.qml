import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup"
import "qrc:/Kesl2/AutoSetup/AddDevice"
import "WizardFixtures.js" as Fx
import "WizardBench.js" as Bench

// The wizard's device page over the found cameras: choosing devices under a filter, check all,
// statuses and brands, Next's checks, import and what counts as a use of the page.
TestCase {
    id: tc
    name: "DevicePage"
    width: 1200
    height: 860
    visible: true
    when: windowShown

    Component { id: wizardComponent; SetupWizard { } }
    Component { id: spyComponent; SignalSpy { } }

    readonly property var fakes: ({ search: DeviceSearchPlugin })
    property var m: null
    property var page: null
    property var table: null

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function open(rows) {
        m = Bench.make(tc, wizardComponent, modelFixture, fakes, rows === undefined ? Fx.mixed() : rows)
        page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        table = page.setupPanel.table
        benchControl.waitForFrame(page)
        return page
    }
    // ids as the model gives them (texts)
    function ids(list) { return list.map(String) }
    function filter(text) { findChild(page, "deviceFilterBox").text = text }
    // the check box of the row showing device `id`
    function rowBox(id) {
        var boxes = Bench.all(table, "rowCheckBox")
        for (var i = 0; i < boxes.length; ++i)
            if (String(boxes[i].parent.deviceId) === String(id) && boxes[i].visible)
                return boxes[i]
        return null
    }
    function clickRow(id) {
        tryVerify(function () { return rowBox(id) !== null }, 2000, "row of " + id)
        mouseClick(rowBox(id))
    }
    function headerBox() { return findChild(table, "headerCheckBox") }
    function clickHeaderBox() {
        var cells = Bench.all(table, "headerCheckBox")
        verify(cells.length > 0)
        mouseClick(cells[0])
    }

    function init() {
        benchControl.resetFake("DeviceSearchPlugin")
        benchControl.resetFake("RecordingManagementPlugin")
        framework.clearRecords()
    }

    function test_selection_is_kept_in_ascending_order() {
        open()
        clickRow(5)
        clickRow(2)
        clickRow(9)
        compare(ids(table.selectedIdList), ["2", "5", "9"])
        compare(ids(page.selectedDeviceIds), ["2", "5", "9"])
        compare(findChild(page, "chosenDevicesText").text, "Add 3 devices")
        clickRow(5)
        compare(ids(table.selectedIdList), ["2", "9"])
        // rows re-made for other ids (a new sort) show checked exactly for the chosen ids
        page.sortByRole("portRole", false)
        benchControl.waitForFrame(table)
        for (var id of [5, 2, 9, 7, 3])
            compare(rowBox(id).checked, id === 2 || id === 9, "row " + id)
        table.selectDevice(3)
        compare(ids(table.selectedIdList), ["2", "3", "9"])
        compare(table.viewer.currentRow, Bench.ipsOf(m.proxy).indexOf("172.16.0.3"))
    }

    function test_filter_hiding_chosen_devices() {
        open()
        clickRow(9)
        clickRow(5)
        clickRow(2)
        compare(ids(page.selectedDeviceIds), ["2", "5", "9"])
        filter("10.0.0")
        // 9 is hidden: the visible chosen ones in the order they were chosen
        compare(ids(table.filteredSelectedIdList), ["2", "5"])
        compare(ids(page.selectedDeviceIds), ["5", "2"])
        page.nextStep()
        compare(ids(m.wizard.constructionPage.insertedDeviceIds), ["5", "2"])
    }

    function test_check_all_under_a_filter() {
        open()
        filter("10.0.0")
        verify(!headerBox().checked)
        clickHeaderBox()
        compare(ids(table.selectedIdList), ["2", "5", "7"])
        verify(headerBox().checked)
        // a new filter while "check all" is on chooses what it shows
        filter("10.0.0.1")
        compare(ids(table.selectedIdList), ["2", "5"])
        verify(headerBox().checked)
        filter("")
        compare(ids(table.selectedIdList), ["2", "5"])
        verify(!headerBox().checked)
        clickHeaderBox()
        compare(ids(table.selectedIdList), ["2", "3", "5", "7", "9"])
        clickHeaderBox()
        compare(ids(table.selectedIdList), [])
    }

    function test_status_icons_data() {
        return [
            { tag: "authorizing", status: 0, icon: "", busy: true, opens: false },
            { tag: "authorised", status: 1, icon: "icon_status_unlocked.svg", busy: false, opens: false },
            { tag: "refused", status: 2, icon: "icon_status_locked.svg", busy: false, opens: true },
            { tag: "disconnected", status: 3, icon: "icon_status_disconnected.svg", busy: false, opens: true },
            { tag: "error", status: 4, icon: "icon_status_error.svg", busy: false, opens: false },
            { tag: "offline, accepted", status: 5, icon: "icon_status_offline.svg", busy: false, opens: true },
            { tag: "not authorised", status: 6, icon: "", busy: false, opens: false }
        ]
    }
    function test_status_icons(row) {
        open([Fx.cam(1, "10.0.0.1", row.status)])
        clickRow(1)
        var icon = findChild(table, "statusIcon")
        compare(String(icon.source).split("/").pop(), row.icon)
        verify(icon.visible === (row.icon !== ""))
        compare(findChild(table, "statusBusy").active, row.busy)
        verify(!page.setupPanel.authorizePanel.visible)
        if (row.icon !== "")
            mouseClick(icon)
        compare(page.setupPanel.authorizePanel.visible, row.opens)
        compare(page.setupPanel.control.authorizeButton.checked, row.opens)
        if (row.opens) {
            compare(page.setupPanel.authorizePanel.selectedDevicesNumber, 1)
            compare(page.setupPanel.authorizePanel.showOfflineWarning, row.status !== 2)
        }
    }

    function test_brand_icons_and_not_found() {
        open([Fx.cam(1, "10.0.0.1", 1, 0), Fx.cam(2, "10.0.0.2", 1, 1), Fx.cam(3, "10.0.0.3", 1, 2)])
        tryVerify(function () { return Bench.all(table, "brandIcon").length >= 3 })
        var shown = Bench.all(table, "brandIcon").filter(function (i) { return i.visible })
                        .map(function (i) { return String(i.source).split("/").pop() }).sort()
        compare(shown, ["icon_brand_onvif.svg", "icon_brand_rtsp.svg"])
        verify(!findChild(table, "deviceNotFound").visible)
        filter("nothing like this")
        verify(findChild(table, "deviceNotFound").visible)
        page.setIsSearchingStatus(true)
        verify(!findChild(table, "deviceNotFound").visible)
    }

    function test_next_data() {
        return [
            { tag: "nothing chosen", rows: [Fx.cam(1, "10.0.0.1", 1)], choose: [], next: 0, warn: false, batch: 0 },
            { tag: "all authorised", rows: [Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 1)], choose: [1, 2],
              next: 1, warn: false, batch: 0 },
            { tag: "authorised and offline", rows: [Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 5)],
              choose: [1, 2], next: 0, warn: true, batch: 0 },
            { tag: "some to authorise", rows: [Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 2), Fx.cam(3, "10.0.0.3", 3)],
              choose: [1, 2, 3], next: 0, warn: false, batch: 2 }
        ]
    }
    function test_next(row) {
        open(row.rows)
        var next = spy(page, "nextStep")
        for (var id of row.choose)
            clickRow(id)
        page.tryInsertCamera()
        compare(next.count, row.next)
        compare(page.offlineWarning.visible, row.warn)
        compare(page.batchAuthorize.opened, row.batch > 0)
        compare(page.batchAuthorize.count, row.batch)
        if (row.warn) {
            compare(findChild(page.offlineWarning, "offlineWarningText").text,
                    "Some devices appear to be offline.\nAre you sure you still want to add those devices?")
            mouseClick(findChild(page.offlineWarning, "btnAddAnyway"))
            verify(!page.offlineWarning.visible)
            compare(m.wizard.wizardStep, AutoSetupPageType.recordingOptions)
        }
        if (row.batch > 0) {
            // the search accepts both: the list empties and Next runs again, on to the options
            modelFixture.refill(m.source, Fx.description([Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 1),
                                                          Fx.cam(3, "10.0.0.3", 5)]))
            // an accepted device leaves the list after a short pause
            DeviceSearchPlugin.emitNow("deviceAuthorized", 2)
            tryCompare(page.batchAuthorize, "count", 1)
            DeviceSearchPlugin.emitNow("deviceAuthorized", 3)
            tryCompare(page.batchAuthorize, "count", 0)
            tryVerify(function () { return !page.batchAuthorize.opened })
            // 3 is offline: the question comes first
            tryVerify(function () { return page.offlineWarning.visible })
        }
    }

    function test_import_maps_brands() {
        open()
        mouseClick(findChild(page, "btnImportDevices"))
        var dialog = page.setupPanel.importDialogLoader.item
        verify(dialog)
        compare(dialog.nameFilters, ["Comma-separated value files (*.csv)"])
        dialog.close()
        var adds = spy(page, "manuallyAddDevice")
        page.handleImportDevices([
            { hostName: "a", host: "10.3.0.1", port: "80", modelName: "m", brand: "ONVIF", mac: "A" },
            { hostName: "b", host: "10.3.0.2", port: 81, modelName: "", brand: "onvif", mac: "" },
            { hostName: "", host: "10.3.0.3", port: "554", modelName: "", brand: "rtsp", mac: "" },
            { hostName: "", host: "10.3.0.4", port: "80", modelName: "", brand: "", mac: "" },
            { hostName: "", host: "10.3.0.5", port: "80", modelName: "", brand: "Other", mac: "" }])
        compare(adds.count, 5)
        var brands = []
        for (var i = 0; i < 5; ++i) {
            var a = adds.signalArguments[i]
            brands.push(a[4])
            compare([a[6], a[7], a[8]], ["", false, "TCP"])
        }
        compare(brands, [1, 1, 2, 0, 0])
        compare([adds.signalArguments[1][0], adds.signalArguments[1][1], adds.signalArguments[1][2]], ["b", "10.3.0.2", "81"])
    }

    function test_buttons_while_searching() {
        open()
        var next = findChild(page, "btnNext"), cancel = findChild(page, "btnCancel")
        verify(!next.enabled)
        verify(cancel.enabled)
        clickRow(5)
        verify(next.enabled)
        page.setIsSearchingStatus(true)
        verify(!next.enabled)
        verify(!cancel.enabled)
        verify(findChild(table, "titleBarBlocker").visible)
        verify(findChild(page, "deviceSearchingProgress").visible)
        page.setIsSearchingStatus(false)
        verify(!findChild(table, "titleBarBlocker").visible)
    }

    function test_user_actions_mark_the_page_dirty_data() {
        return [
            { tag: "filter", act: function () { filter("10") } },
            { tag: "row check box", act: function () { clickRow(5) } },
            { tag: "check all", act: function () { clickHeaderBox() } },
            { tag: "sort", act: function () { mouseClick(table.viewer.getTitleItem(3)) } },
            { tag: "wheel over the table", act: function () { mouseWheel(table, 300, 100, 0, -120) } },
            { tag: "add button", act: function () { mouseClick(findChild(page, "btnAddDevice")) } },
            { tag: "search again", act: function () { mouseClick(findChild(page, "btnSearchAgain")) } },
            { tag: "cancel", act: function () { mouseClick(findChild(page, "btnCancel")) } },
            { tag: "time box", act: function () { mouseClick(findChild(page, "ntpCheckBox")) } },
            { tag: "background", act: function () { mouseClick(m.wizard, 3, m.wizard.height - 3) } }
        ]
    }
    function test_user_actions_mark_the_page_dirty(row) {
        open()
        page.resetDeviceSetup()
        verify(!page.dirty)
        row.act()
        verify(page.dirty)
    }

    function test_reset_with_no_device_found() {
        open([])
        page.resetDeviceSetup()
        verify(page.dirty)
        verify(findChild(table, "deviceNotFound").visible)
    }

    function test_sort_header_click() {
        open()
        var sorts = spy(page, "sortByRole")
        mouseClick(table.viewer.getTitleItem(3))
        compare(sorts.count, 1)
        compare(sorts.signalArguments[0][0], "macRole")
        compare(m.proxy.sortRole, CameraModelRoles.macRole)
        // the check-box column does not sort
        clickHeaderBox()
        compare(sorts.count, 1)
    }
}
