import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup"
import "qrc:/Kesl2/AutoSetup/AddDevice"
import "qrc:/Kesl2/Common"
import "WizardFixtures.js" as Fx
import "WizardBench.js" as Bench

// The device page's pop-up panels in the wizard over found cameras: adding a device by address or
// streaming URL, authorising the chosen devices, and the batch authorisation that Next opens.
TestCase {
    id: tc
    name: "DevicePanels"
    width: 1200
    height: 860
    visible: true
    when: windowShown

    Component { id: wizardComponent; SetupWizard { } }
    Component { id: spyComponent; SignalSpy { } }

    readonly property var fakes: ({ search: DeviceSearchPlugin })
    readonly property string addressRule: "Characters allowed: [0-9], [a-z], [A-Z], [-], [.].\n[-] or [.] cannot be the last character"
    readonly property string portRule: "Only numbers are allowed: 1-65535"
    property var m: null
    property var page: null
    property var rows: []
    // the answers given to authorisations so far
    property int answered: 0

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function open(list) {
        rows = list === undefined ? Fx.mixed() : list
        m = Bench.make(tc, wizardComponent, modelFixture, fakes, rows)
        page = Bench.openPage(tc, m.wizard, DeviceSearchPlugin)
        answered = 0
        return page
    }
    function manual() { return page.setupPanel.manualPanel }
    function authPanel() { return page.setupPanel.authorizePanel }
    function batch() { return page.batchAuthorize }
    function child(item, name) {
        var found = findChild(item, name)
        verify(found, name)
        return found
    }
    function typeText(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text[i])
    }
    // Replaces the text of a box as a user would: click, select all, type.
    function retype(box, text) {
        mouseClick(box)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        if (text === "")
            keyClick(Qt.Key_Backspace)
        else
            typeText(text)
        compare(box.text, text)
    }
    // Picks a row of a drop-down box with the pointer.
    function choose(box, row) {
        mouseClick(box)
        tryVerify(function () { return box.opened })
        var item = box.dropList.listInfo.itemAtIndex(row)
        verify(item, "row " + row)
        mouseClick(item)
        tryVerify(function () { return !box.opened })
        benchControl.waitForFrame(page)
    }
    function argsOf(spyItem, i) { return Array.prototype.slice.call(spyItem.signalArguments[i]) }
    function names(box) {
        var out = []
        for (var i = 0; i < box.dropList.model.count; ++i)
            out.push(box.dropList.model.get(i).nameRole)
        return out
    }
    function openManual() {
        mouseClick(child(page, "btnAddDevice"))
        verify(manual().visible)
        benchControl.waitForFrame(page)
        return manual()
    }
    function choseRows(ids) {
        for (var i = 0; i < ids.length; ++i)
            page.setupPanel.table.toggleDevice(String(ids[i]), true, true)
        compare(page.selectedDeviceIds.length, ids.length)
    }
    function openAuthorize(ids) {
        choseRows(ids)
        mouseClick(child(page, "btnAuthorize"))
        verify(authPanel().visible)
        benchControl.waitForFrame(page)
        return authPanel()
    }
    // The search's part: every authorisation not answered yet is checked against the found
    // camera's account; the camera's status follows and the answer is reported.
    function answerAuthorizations() {
        var calls = DeviceSearchPlugin.callsOf("authorize")
        var ids = []
        for (; answered < calls.length; ++answered) {
            var a = calls[answered].args
            for (var i = 0; i < rows.length; ++i) {
                if (String(rows[i].idRole) !== String(a[0]))
                    continue
                var ok = a[1] === rows[i].userNameRole && a[2] === rows[i].passwordRole
                rows[i].statusRole = ok ? (rows[i].statusRole === 3 ? 5 : 1) : 2
                ids.push(rows[i].idRole)
            }
        }
        modelFixture.refill(m.source, Fx.description(rows))
        for (var k = 0; k < ids.length; ++k)
            DeviceSearchPlugin.emitNow("deviceAuthorized", ids[k])
        return ids
    }
    // Nothing that names a secret reaches the log or the console.
    function verifyNoSecret(secrets) {
        for (var i = 0; i < secrets.length; ++i) {
            var s = secrets[i]
            verify(!framework.logs.some(function (l) { return String(l.text).indexOf(s) >= 0 }), "log holds " + s)
            verify(benchControl.consoleMessages().every(function (l) { return l.indexOf(s) < 0 }), "console holds " + s)
        }
    }

    function init() {
        benchControl.resetFake("DeviceSearchPlugin")
        benchControl.resetFake("RecordingManagementPlugin")
        framework.clearRecords()
        benchControl.clearConsole()
    }

    // ---- manual adding ----

    function test_manual_lists_and_protocol_data() {
        return [
            { tag: "TCP", row: 0, ssl: false },
            { tag: "UDP", row: 1, ssl: false },
            { tag: "HTTP", row: 2, ssl: false },
            { tag: "HTTPS", row: 3, ssl: true }
        ]
    }
    function test_manual_lists_and_protocol(row) {
        open()
        var p = openManual()
        var brand = child(p, "brandComboBox"), protocol = child(p, "protocolComboBox")
        compare(names(brand), ["KORVANE", "ONVIF", "RTSP"])
        compare(brand.selectedIds, ["0"])
        compare(p.brandType, DeviceBrand.korvane)
        compare(names(protocol), ["TCP", "UDP", "HTTP", "HTTPS"])
        compare(protocol.selectedIds, ["TCP"])
        if (row.row === 0)
            choose(protocol, 3)
        choose(protocol, row.row)
        compare(p.streamingProtocol, row.tag)
        compare(p.useSSL, row.ssl)
    }

    function test_manual_states_data() {
        return [
            { tag: "ONVIF after the own brand", brands: [1], state: "normal", address: "10.0.0.9", port: "8080",
              mac: false, hint: "IP/Domain name" },
            { tag: "RTSP", brands: [2], state: "rtsp", address: "", port: "554", mac: true, hint: "URL" },
            { tag: "RTSP and back to ONVIF", brands: [2, 1], state: "normal", address: "", port: "80", mac: false,
              hint: "IP/Domain name" },
            { tag: "RTSP and back to the own brand", brands: [2, 0], state: "normal", address: "", port: "80",
              mac: false, hint: "IP/Domain name" }
        ]
    }
    function test_manual_states(row) {
        open()
        var p = openManual()
        var address = child(p, "addressBox"), port = child(p, "portBox"), mac = child(p, "macBox")
        retype(address, "10.0.0.9")
        retype(port, "8080")
        for (var i = 0; i < row.brands.length; ++i) {
            choose(child(p, "brandComboBox"), row.brands[i])
            // an entry of the RTSP state to lose on the next change
            if (row.brands[i] === 2 && i < row.brands.length - 1) {
                retype(mac, "AA:BB")
                retype(address, "rtsp://10.0.0.9/live")
            }
        }
        compare(p.state, row.state)
        compare(p.brandType, row.brands[row.brands.length - 1])
        compare(address.text, row.address)
        compare(port.text, row.port)
        compare(mac.visible, row.mac)
        compare(mac.text, "")
        compare(findChild(address, "inputHint").text, row.hint)
    }

    function test_rtsp_parsing_data() {
        return [
            { tag: "scheme, host, port and path", text: "rtsp://10.1.1.5:8554/live/ch1", ip: "10.1.1.5", port: "8554",
              url: "live/ch1", add: true, hint: "" },
            { tag: "no scheme", text: "cam-1.local/stream", ip: "cam-1.local", port: "554", url: "stream", add: true,
              hint: "" },
            { tag: "no path", text: "rtsp://10.1.1.5", ip: "10.1.1.5", port: "554", url: "", add: false,
              hint: "Enter full path of RTSP URL" },
            { tag: "path of two parts", text: "rtsp://10.1.1.5/a/b", ip: "10.1.1.5", port: "554", url: "a/b", add: true,
              hint: "" }
        ]
    }
    function test_rtsp_parsing(row) {
        open()
        var p = openManual()
        choose(child(p, "brandComboBox"), 2)
        retype(child(p, "addressBox"), row.text)
        compare(p.ip, row.ip)
        compare(child(p, "portBox").text, row.port)
        compare(p.url, row.url)
        compare(child(p, "btnAddManualDevice").enabled, row.add)
        compare(child(p, "manualAddHint").visible, row.hint !== "")
        if (row.hint !== "")
            compare(child(p, "manualAddHint").text, row.hint)
    }

    function test_hints_data() {
        return [
            { tag: "address with a dash at its end", address: "abc-", port: "80", hint: addressRule, add: false },
            { tag: "port 0", address: "10.0.0.9", port: "0", hint: portRule, add: false },
            { tag: "port 70000", address: "10.0.0.9", port: "70000", hint: portRule, add: false },
            { tag: "both wrong: the address first", address: "abc-", port: "0", hint: addressRule, add: false },
            { tag: "empty address", address: "", port: "80", hint: "", add: false },
            { tag: "empty port", address: "10.0.0.9", port: "", hint: "", add: false },
            { tag: "host name and port", address: "cam-1.local", port: "65535", hint: "", add: true },
            { tag: "address and port", address: "192.168.0.20", port: "1", hint: "", add: true }
        ]
    }
    function test_hints(row) {
        open()
        var p = openManual()
        retype(child(p, "addressBox"), row.address)
        retype(child(p, "portBox"), row.port)
        var hint = child(p, "manualAddHint")
        compare(hint.visible, row.hint !== "")
        if (row.hint !== "")
            compare(hint.text, row.hint)
        compare(child(p, "btnAddManualDevice").enabled, row.add)
        compare(p.canAdd, row.add)
    }

    function test_add_data() {
        return [
            { tag: "button", press: function (p) { mouseClick(child(p, "btnAddManualDevice")) } },
            { tag: "Return", press: function () { keyClick(Qt.Key_Return) } },
            { tag: "Enter", press: function () { keyClick(Qt.Key_Enter) } }
        ]
    }
    function test_add(row) {
        open()
        var adds = spy(page, "manuallyAddDevice")
        child(page, "deviceFilterBox").text = "10.0.0"
        var p = openManual()
        var clicked = spy(p, "clickAddDeviceButton")
        choose(child(p, "brandComboBox"), 1)
        choose(child(p, "protocolComboBox"), 3)
        retype(child(p, "portBox"), "0")
        verify(child(p, "manualAddHint").visible)
        retype(child(p, "portBox"), "8443")
        retype(child(p, "addressBox"), "10.1.1.1")
        row.press(p)
        compare(clicked.count, 1)
        compare(argsOf(clicked, 0), [1, "10.1.1.1", 8443, "", "", true, "HTTPS"])
        verify(!p.visible)
        verify(!child(p, "manualAddHint").visible)
        compare(adds.count, 1)
        compare(argsOf(adds, 0), ["", "10.1.1.1", "8443", "", 1, "", "", true, "HTTPS"])
        compare(child(page, "deviceFilterBox").text, "")
        compare(DeviceSearchPlugin.callsOf("addDevice").map(function (c) { return c.args }),
                [["", 1, "10.1.1.1", 8443, "", 1, "", "", "", true, "HTTPS"]])
        // a disabled Add takes no key
        p = openManual()
        retype(child(p, "addressBox"), "abc-")
        keyClick(Qt.Key_Return)
        compare(clicked.count, 1)
        verify(p.visible)
    }

    function test_manual_tab_order() {
        open()
        var p = openManual()
        var address = child(p, "addressBox"), port = child(p, "portBox"), mac = child(p, "macBox")
        verify(address.textInputActiveFocus)
        keyClick(Qt.Key_Tab)
        verify(port.textInputActiveFocus)
        keyClick(Qt.Key_Tab)
        verify(address.textInputActiveFocus, "no MAC box for an address")
        choose(child(p, "brandComboBox"), 2)
        mouseClick(address)
        for (var want of [port, mac, address]) {
            keyClick(Qt.Key_Tab)
            verify(want.textInputActiveFocus, want.objectName)
        }
        // shown again, the address is focused with its text selected
        typeText("cam.local/live")
        mouseClick(child(page, "btnAddDevice"))
        verify(!p.visible)
        mouseClick(child(page, "btnAddDevice"))
        verify(p.visible)
        verify(address.textInputActiveFocus)
        tryCompare(address.inputBoxTxtInfo, "selectedText", "cam.local/live")
    }

    function test_auto_close_data() {
        return [
            { tag: "manual panel", open: function () { return openManual() }, button: "btnAddDevice" },
            { tag: "authorisation panel", open: function () { return openAuthorize([2]) }, button: "btnAuthorize" }
        ]
    }
    function test_auto_close(row) {
        open()
        var p = row.open()
        var button = child(page, row.button)
        mouseClick(button)
        verify(!p.visible)
        // untouched, it goes by itself and unchecks its button
        p.autoCloseInterval = 500
        mouseMove(page, 5, page.height - 5)
        mouseClick(button)
        verify(p.visible)
        tryVerify(function () { return !p.visible }, 5000)
        verify(!button.checked)
        // typing stops the timer
        p.autoCloseInterval = 60000
        mouseClick(button)
        verify(p.autoClosing)
        keyClick(Qt.Key_1)
        verify(!p.autoClosing)
        verify(p.visible)
        // the pointer inside stops it, leaving starts it again
        mouseClick(button)
        mouseClick(button)
        verify(p.autoClosing)
        mouseMove(p, p.width / 2, p.height - 6)
        tryVerify(function () { return !p.autoClosing })
        verify(p.visible)
        p.autoCloseInterval = 150
        mouseMove(page, 5, page.height - 5)
        tryVerify(function () { return p.autoClosing || !p.visible })
        tryVerify(function () { return !p.visible }, 5000)
    }

    // ---- authorising the chosen devices ----

    function test_authorize_panel_contents_data() {
        return [
            { tag: "one refused", ids: [2], title: "Apply to 1 selected devices", note: false },
            { tag: "with a disconnected one", ids: [2, 9], title: "Apply to 2 selected devices", note: true },
            { tag: "with an offline accepted one", ids: [2, 5, 7], title: "Apply to 3 selected devices", note: true }
        ]
    }
    function test_authorize_panel_contents(row) {
        open()
        var p = openAuthorize(row.ids)
        compare(child(p, "authorizeTitle").text, row.title)
        compare(child(p, "authorizeOfflineNote").visible, row.note)
        compare(p.showOfflineWarning, row.note)
        var user = child(p, "authUserBox"), pass = child(p, "authPasswordBox")
        verify(user.textInputActiveFocus)
        var longText = "u".repeat(70)
        typeText(longText)
        compare(user.text, longText.substring(0, 64))
        keyClick(Qt.Key_Tab)
        typeText(longText)
        compare(pass.text, longText.substring(0, 64))
        compare(pass.inputBoxTxtInfo.echoMode, TextInput.Password)
        verify(pass.inputBoxTxtInfo.displayText.indexOf("u") < 0)
    }

    function test_forbidden_characters_data() {
        var out = []
        for (var c of ["<", ">", "'", "\"", "&"]) {
            out.push({ tag: "user name with " + c, user: "ad" + c + "min", pass: "pw", hint: true, enabled: false })
            out.push({ tag: "password with " + c, user: "admin", pass: "p" + c + "w", hint: true, enabled: false })
        }
        out.push({ tag: "empty user name", user: "", pass: "pw", hint: false, enabled: false })
        out.push({ tag: "allowed", user: "admin", pass: "p@ss-W0rd!", hint: false, enabled: true })
        return out
    }
    function test_forbidden_characters(row) {
        open()
        var p = openAuthorize([2])
        retype(child(p, "authUserBox"), row.user)
        retype(child(p, "authPasswordBox"), row.pass)
        var hint = child(p, "authForbiddenHint")
        compare(hint.visible, row.hint)
        if (row.hint)
            compare(hint.text, "Characters not allowed : ['], [\"], [>], [<], [&]")
        compare(child(p, "btnAuthorizeDevices").enabled, row.enabled)
        // the same rule in the batch panel
        mouseClick(child(page, "btnAuthorize"))
        page.tryInsertCamera()
        benchControl.waitForFrame(page)
        var b = batch().panel
        verify(b && b.visible)
        retype(child(b, "authUserBox"), row.user)
        retype(child(b, "authPasswordBox"), row.pass)
        compare(child(b, "authForbiddenHint").visible, row.hint)
        compare(child(b, "btnApplyAuthorize").enabled, row.enabled)
        keyClick(Qt.Key_Return)
        compare(batch().panel.applyAllowed, !row.enabled)
    }

    function test_authorize_data() {
        return [
            { tag: "button", press: function (p) { mouseClick(child(p, "btnAuthorizeDevices")) } },
            { tag: "Return", press: function () { keyClick(Qt.Key_Return) } },
            { tag: "Enter", press: function () { keyClick(Qt.Key_Enter) } }
        ]
    }
    function test_authorize(row) {
        open()
        var p = openAuthorize([9, 2])
        var clicked = spy(p, "clickAuthorizeButton")
        var user = child(p, "authUserBox"), pass = child(p, "authPasswordBox"), button = child(p, "btnAuthorizeDevices")
        typeText("admin")
        keyClick(Qt.Key_Tab)
        verify(pass.textInputActiveFocus)
        typeText("pw-Secret!1")
        keyClick(Qt.Key_Tab)
        verify(button.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(user.textInputActiveFocus)
        row.press(p)
        compare(clicked.count, 1)
        compare(argsOf(clicked, 0), ["admin", "pw-Secret!1"])
        verify(!p.visible)
        verify(!child(page, "btnAuthorize").checked)
        compare(DeviceSearchPlugin.callsOf("authorize").map(function (c) { return c.args }),
                [["2", "admin", "pw-Secret!1"], ["9", "admin", "pw-Secret!1"]])
        verifyNoSecret(["pw-Secret!1", "cam-secret"])
    }

    // ---- batch authorisation ----

    function test_batch_list() {
        open([Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 5), Fx.cam(3, "10.0.0.3", 2), Fx.cam(4, "10.0.0.4", 6)])
        var b = batch()
        b.createModel([1, 2, 3, 99])
        compare(b.count, 1)
        compare(b.model.get(0).ipRole, "10.0.0.3")
        b.open()
        benchControl.waitForFrame(page)
        verify(b.opened)
        var p = b.panel
        compare(child(p, "batchAuthorizeTitle").text, "Authorize 1 selected devices")
        compare(child(p, "btnApplyAuthorize").text, "Apply")
        verify(!child(p, "btnPreviousDevice").visible)
        verify(!child(p, "btnNextDevice").visible)
        verify(child(p, "authUserBox").textInputActiveFocus)
        b.close()
        verify(!b.opened)

        b.createModel([4, 3])
        b.open()
        benchControl.waitForFrame(page)
        p = b.panel
        compare(child(p, "batchAuthorizeTitle").text, "Authorize 2 selected devices")
        compare(child(p, "btnApplyAuthorize").text, "Apply all")
        var prev = child(p, "btnPreviousDevice"), next = child(p, "btnNextDevice"), list = child(p, "batchDeviceList")
        verify(prev.visible && next.visible)
        verify(!prev.enabled && next.enabled)
        compare(list.currentIndex, 0)
        mouseClick(next)
        compare(list.currentIndex, 1)
        verify(prev.enabled && !next.enabled)
        mouseClick(prev)
        compare(list.currentIndex, 0)
    }

    function test_batch_apply() {
        open([Fx.cam(3, "10.0.0.3", 2), Fx.cam(4, "10.0.0.4", 6)])
        choseRows([3, 4])
        page.tryInsertCamera()
        benchControl.waitForFrame(page)
        var b = batch(), p = b.panel
        var asked = spy(b, "authorize")
        typeText("admin")
        keyClick(Qt.Key_Tab)
        typeText("wrong-pass")
        mouseClick(child(p, "btnApplyAuthorize"))
        compare(asked.count, 1)
        compare(argsOf(asked, 0), ["admin", "wrong-pass"])
        verify(!child(p, "btnApplyAuthorize").enabled)
        compare([b.model.get(0).statusRole, b.model.get(1).statusRole], [0, 0])
        compare(DeviceSearchPlugin.callsOf("authorize").map(function (c) { return c.args[0] }), ["3", "4"])
        verifyNoSecret(["wrong-pass", "cam-secret"])
    }

    function test_batch_update_data() {
        return [
            { tag: "accepted", status: 1, id: 3, left: ["4"], closes: false },
            { tag: "accepted while offline", status: 5, id: 3, left: ["4"], closes: false },
            { tag: "refused", status: 2, id: 3, left: ["3", "4"], closes: false, mark: "icon_status_locked.svg" },
            { tag: "unknown to the model", status: 1, id: 42, left: ["3", "4"], closes: false },
            { tag: "both accepted", status: 1, id: 3, also: 4, left: [], closes: true }
        ]
    }
    function test_batch_update(row) {
        open([Fx.cam(3, "10.0.0.3", 2), Fx.cam(4, "10.0.0.4", 6), Fx.cam(8, "10.0.0.8", 1)])
        choseRows([3, 4, 8])
        var next = spy(page, "nextStep")
        page.tryInsertCamera()
        benchControl.waitForFrame(page)
        var b = batch(), p = b.panel
        var again = spy(b, "tryInsertCamera")
        retype(child(p, "authUserBox"), "admin")
        mouseClick(child(p, "btnApplyAuthorize"))
        var answered = [row.id].concat(row.also ? [row.also] : [])
        for (var i = 0; i < rows.length; ++i)
            if (answered.indexOf(rows[i].idRole) >= 0)
                rows[i].statusRole = row.status
        modelFixture.refill(m.source, Fx.description(rows))
        for (var id of answered)
            DeviceSearchPlugin.emitNow("deviceAuthorized", id)
        // the device is still there while its tick shows, then it slides out
        if (row.left.length < 2 && !row.closes)
            compare(b.count, 2)
        tryCompare(b, "count", row.left.length)
        if (row.closes) {
            // the panel goes, Next runs again and the wizard leaves the page
            tryCompare(again, "count", 1)
            compare(next.count, 1)
            compare(m.wizard.wizardStep, AutoSetupPageType.recordingOptions)
            return
        }
        verify(b.opened)
        compare(Bench.ipsOf(b.model).length, row.left.length)
        compare(b.model.get(0).idRole + (row.left.length > 1 ? "," + b.model.get(1).idRole : ""), row.left.join(","))
        if (row.mark) {
            compare(b.model.get(0).statusRole, row.status)
            var marks = Bench.all(p, "batchDeviceFailure").filter(function (i) { return i.visible })
            compare(String(marks[0].source).split("/").pop(), row.mark)
        }
        // Apply waits while a device is still authorising
        verify(!child(p, "btnApplyAuthorize").enabled)
        var waiting = b.listedIds().filter(function (id, i) { return b.model.get(i).statusRole === 0 })
        for (var r = 0; r < rows.length; ++r)
            if (waiting.indexOf(String(rows[r].idRole)) >= 0)
                rows[r].statusRole = 2
        modelFixture.refill(m.source, Fx.description(rows))
        for (var w of waiting)
            DeviceSearchPlugin.emitNow("deviceAuthorized", w)
        verify(child(p, "btnApplyAuthorize").enabled)
        compare(again.count, 0)
    }

    function test_batch_cancel_and_close_data() {
        return [ { tag: "cancel", button: "btnCancelAuthorize" }, { tag: "close button", button: "panelCloseButton" } ]
    }
    function test_batch_cancel_and_close(row) {
        open([Fx.cam(3, "10.0.0.3", 2), Fx.cam(4, "10.0.0.4", 6)])
        choseRows([3, 4])
        page.tryInsertCamera()
        benchControl.waitForFrame(page)
        var b = batch()
        mouseClick(child(b.panel, row.button))
        verify(!b.opened)
        tryVerify(function () { return !b.panel })
        // an answer while it is closed changes nothing
        rows[0].statusRole = 1
        modelFixture.refill(m.source, Fx.description(rows))
        DeviceSearchPlugin.emitNow("deviceAuthorized", 3)
        compare(b.count, 2)
        // the next Next makes the list again
        mouseClick(child(page, "btnNext"))
        benchControl.waitForFrame(page)
        verify(b.opened)
        compare(b.count, 1)
        compare(b.model.get(0).idRole, "4")
    }

    // ---- the roads through the page ----

    function test_rtsp_device_added_from_the_page() {
        open()
        mouseClick(child(page, "btnAddDevice"))
        var p = manual()
        choose(child(p, "brandComboBox"), 2)
        mouseClick(child(p, "addressBox"))
        typeText("rtsp://10.0.0.1:8554/live/ch1")
        mouseClick(child(p, "macBox"))
        typeText("00:1A:2B:3C:4D:99")
        mouseClick(child(p, "btnAddManualDevice"))
        verify(!p.visible)
        compare(DeviceSearchPlugin.callsOf("moveToTopOfModel").map(function (c) { return c.args }), [["10.0.0.1", 8554]])
        compare(DeviceSearchPlugin.callsOf("addDevice").map(function (c) { return c.args }),
                [["", 1, "10.0.0.1", 8554, "", 2, "00:1A:2B:3C:4D:99", "live/ch1", "", false, "TCP"]])
        // the search probes the device and names it in its answer
        rows.push(Fx.cam(11, "10.0.0.1", 6, 2, { portRole: 8554, urlRole: "live/ch1", macRole: "00:1A:2B:3C:4D:99" }))
        modelFixture.refill(m.source, Fx.description(rows))
        var table = page.setupPanel.table
        DeviceSearchPlugin.emitNow("addDeviceResp", 11)
        compare(m.proxy.get(0).ipRole, "10.0.0.1")
        compare(table.viewer.currentRow, 0)
        compare(table.selectedIdList.map(String), ["11"])
        compare(child(page, "chosenDevicesText").text, "Add 1 devices")
    }

    function test_batch_authorisation_from_next() {
        open([Fx.cam(1, "10.0.0.1", 1), Fx.cam(2, "10.0.0.2", 2), Fx.cam(3, "10.0.0.3", 6)])
        page.selectAllDevices()
        mouseClick(child(page, "btnNext"))
        benchControl.waitForFrame(page)
        var b = batch()
        verify(b.opened)
        compare(b.count, 2)
        var p = b.panel
        // wrong credentials: both stay, locked
        typeText("admin")
        keyClick(Qt.Key_Tab)
        typeText("not-their-pass")
        keyClick(Qt.Key_Return)
        // only the devices listed get the credentials: the authorised one keeps its account
        compare(answerAuthorizations().map(String), ["2", "3"])
        compare(b.count, 2)
        compare([b.model.get(0).statusRole, b.model.get(1).statusRole], [2, 2])
        verify(Bench.all(p, "batchDeviceFailure").some(function (i) {
            return i.visible && String(i.source).indexOf("icon_status_locked.svg") >= 0 }))
        verify(child(p, "btnApplyAuthorize").enabled)
        // the cameras' own account: both leave and the wizard goes on
        rows[1].passwordRole = rows[2].passwordRole = "cam-secret-x"
        retype(child(p, "authPasswordBox"), "cam-secret-x")
        mouseClick(child(p, "btnApplyAuthorize"))
        answerAuthorizations()
        tryCompare(m.wizard, "wizardStep", AutoSetupPageType.recordingOptions)
        verify(!b.opened)
        verifyNoSecret(["not-their-pass", "cam-secret"])
    }
}
