import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import "qrc:/Kesl2/Toolbar"
import "qrc:/Kesl2/Toolbar/Features"
import "qrc:/Kesl2/MainTab"

// The feature miner over the profile documents, the toolbar's group buttons and lists, the report
// program start and the about panel.
TestCase {
    id: tc
    name: "FeatureMiner"
    width: 800
    height: 600
    visible: true
    when: windowShown

    KDirectory { id: kdir }
    Component { id: minerComponent; FeatureMiner {} }
    Component { id: spyComponent; SignalSpy {} }
    Component {
        id: buttonsComponent
        FunctionButtons { x: 100; y: 10 }
    }
    // What the actions are called with: the opened tab kinds and the other requests.
    QtObject {
        id: toolbarStandIn
        property var opened: []
        property int signOuts: 0
        function openTabView(type) { opened = opened.concat([type]) }
        function logout() { ++signOuts }
    }

    readonly property string password: "Pa55-Sekr1t!"

    function preferencesFile(tag, change) {
        var base = JSON.parse(benchControl.readTextFile(benchControl.importDir() + "/KExtension/Preferences/preferences.json"))
        change(base)
        var file = kdir.tempPath() + "/tst_feature_miner_" + tag + ".json"
        verify(benchControl.writeTextFile(file, [JSON.stringify(base)]))
        verify(benchControl.usePreferences(file))
    }

    function init() {
        verify(benchControl.usePreferences(""))
        framework.set("username", "admin")
        framework.set("password", password)
        framework.set("host", "10.1.2.3")
        framework.set("port", 8443)
        framework.set("authType", "local")
        framework.clearRecords()
        benchControl.clearConsole()
        toolbarStandIn.opened = []
        toolbarStandIn.signOuts = 0
    }
    function cleanup() {
        benchControl.setProcessRunnerMode("")
        benchControl.usePreferences("")
    }

    function mined(filter) {
        var m = createTemporaryObject(minerComponent, tc, filter === undefined ? {} : { applicationFilter: filter })
        var s = createTemporaryObject(spyComponent, tc, { target: m, signalName: "done" })
        s.wait(5000)
        return m
    }
    function remine(m) {
        var s = createTemporaryObject(spyComponent, tc, { target: m, signalName: "done" })
        m.reload()
        s.wait(5000)
    }
    function texts(list) { return list.map(function (b) { return b.text }) }
    function find(m, btnType) {
        return m.toolbarBtns.filter(function (b) { return b.btnType === btnType })[0]
    }

    function test_kesl2_lists() {
        var m = mined()
        compare(m.toolbarGroup.map(function (g) { return g.type }), [GroupType.applications, GroupType.alarm, GroupType.settings])
        compare(m.toolbarGroup.map(function (g) { return g.button.objectName }),
                ["toolbarGroup_applications", "toolbarGroup_alarm", "toolbarGroup_settings"])
        compare(m.toolbarBtns.map(function (b) { return b.btnType }), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])
        compare(texts(m.toolbarBtns), ["Dashboard", "E-Map", "Data brennix", "VCA Report", "Alarm list", "Alarm tab",
                                       "Settings", "Log search", "Full screen", "Help", "About", "Log out (admin)",
                                       "Event search"])
        var b = find(m, ToolbarBtnType.fullScreen)
        compare([b.group, b.subGroup, b.objectName, b.show], [GroupType.settings, 1, "Full screen", true])
        compare(find(m, ToolbarBtnType.logout).subGroup, 2)
        compare(find(m, ToolbarBtnType.alarmTab).group, GroupType.alarm)
        for (var i = 0; i < m.toolbarBtns.length; ++i)
            verify(typeof m.toolbarBtns[i].action === "function", m.toolbarBtns[i].text)
    }

    function test_tab_kinds_data() {
        return [
            { tag: "live", type: MainTabType.live, doc: "LivePlaybackView/LivePlaybackView.qml", unique: false, tip: "Live" },
            { tag: "playback", type: MainTabType.playback, doc: "LivePlaybackView/LivePlaybackView.qml", unique: false, tip: "Playback" },
            { tag: "setting", type: MainTabType.setting, doc: "ConfigurationView/ConfigurationView.qml", unique: true, tip: "Settings" },
            { tag: "emap", type: MainTabType.emap, doc: "EMapView/EMapView.qml", unique: true, tip: "E-Map" },
            { tag: "alarm", type: MainTabType.alarm, doc: "AlarmView/AlarmView.qml", unique: true, tip: "Alarm" },
            { tag: "dataIntegrator", type: MainTabType.dataIntegrator, doc: "DataIntegratorView/DataIntegratorView.qml", unique: false, tip: "Data brennix" },
            { tag: "logSearch", type: MainTabType.logSearch, doc: "LogSearchView/LogSearchView.qml", unique: true, tip: "Log search" },
            { tag: "alarmSearch", type: MainTabType.alarmSearch, doc: "AlarmSearchView/AlarmSearchView.qml", unique: true, tip: "Alarm list" },
            { tag: "dashboard", type: MainTabType.dashboard, doc: "DashboardView/DashboardView.qml", unique: true, tip: "Dashboard" },
            { tag: "eventSearch", type: MainTabType.eventSearch, doc: "EventSearchView/EventSearchView.qml", unique: true, tip: "Event search" },
            { tag: "smartSearch", type: MainTabType.smartSearch, doc: "SmartSearchView/SmartSearchView.qml", unique: false, tip: "Smart search II" },
            { tag: "launcher", type: MainTabType.launcher, doc: "LauncherView/LauncherView.qml", unique: false, tip: "Main menu" },
        ]
    }
    function test_tab_kinds(data) {
        var m = mined()
        compare(m.tabViews.length, 12)
        var kinds = m.tabViews.filter(function (t) { return t.viewType === data.type })
        compare(kinds.length, 1)
        compare(kinds[0].source, "qrc:/Kesl2/MainTab/TabContent/" + data.doc)
        compare(kinds[0].unique, data.unique)
        compare(kinds[0].tipName, data.tip)
    }

    // Buttons depend on the preference keys and the running client; tab kinds on neither.
    function test_filters_data() {
        return [
            { tag: "matrix client", filter: ApplicationType.matrix, drop: [],
              texts: ["Settings", "Help", "Log out (admin)"] },
            { tag: "event search missing", filter: ApplicationType.kesl2, drop: ["eventSearch"],
              texts: ["Dashboard", "E-Map", "Data brennix", "VCA Report", "Alarm list", "Alarm tab", "Settings",
                      "Log search", "Full screen", "Help", "About", "Log out (admin)"] },
            { tag: "help false, matrix", filter: ApplicationType.matrix, drop: [], off: ["help"],
              texts: ["Settings", "Log out (admin)"] },
        ]
    }
    function test_filters(data) {
        preferencesFile(data.tag.replace(/[ ,]/g, "_"), function (p) {
            data.drop.forEach(function (k) { delete p.toolbar[k] })
            ;(data.off || []).forEach(function (k) { p.toolbar[k] = false })
        })
        var m = mined(data.filter)
        compare(texts(m.toolbarBtns), data.texts)
        compare(m.tabViews.length, 12)
        verify(m.tabViews.some(function (t) { return t.viewType === MainTabType.eventSearch }))
    }

    function test_group_key_off() {
        preferencesFile("alarm_group_off", function (p) { p.toolbar.gruopAlarm = false })
        var m = mined()
        compare(m.toolbarGroup.map(function (g) { return g.type }), [GroupType.applications, GroupType.settings])
    }

    // A later resource puts another profile into the folder: the next mining picks it up.
    function test_profile_from_resource() {
        var m = mined()
        var file = applicationDirPath + "/features_extra.rcc"
        verify(benchControl.registerResource(file))
        try {
            remine(m)
            compare(m.toolbarBtns.length, 14)
            compare(m.toolbarBtns[13].text, "Extra")
            compare(m.toolbarBtns[13].subGroup, 1)
            verify(m.tabViews.some(function (t) { return t.viewType === 42 && t.unique === false }))
            m.toolbarBtns[13].action(toolbarStandIn)
            compare(toolbarStandIn.opened, [MainTabType.none])
        } finally {
            benchControl.unregisterResource(file)
        }
        remine(m)
        compare(m.toolbarBtns.length, 13)
    }

    function test_profile_failing_to_compile() {
        var m = mined()
        var file = applicationDirPath + "/features_broken.rcc"
        verify(benchControl.registerResource(file))
        try {
            remine(m)
            verify(benchControl.consoleMessages().some(function (l) {
                return l.indexOf("create toolbar feature fail:") >= 0 && l.indexOf("Broken_Profile.qml") >= 0 }),
                benchControl.consoleMessages().join("\n"))
            compare(m.toolbarBtns.length, 13)
            compare(m.tabViews.length, 12)
            compare(m.toolbarGroup.length, 3)
        } finally {
            benchControl.unregisterResource(file)
        }
    }

    // ---- group buttons and lists

    function placed(m, buttons) {
        var row = createTemporaryObject(buttonsComponent, tc, { toolbar: toolbarStandIn })
        row.addGroupButtons(m.toolbarGroup, buttons === undefined ? m.toolbarBtns : buttons)
        waitForItemPolished(row)
        return row
    }
    function names(row) { return row.placedButtons.map(function (b) { return b.objectName }) }

    function test_group_placing() {
        var m = mined()
        var row = placed(m)
        compare(names(row), ["toolbarGroup_applications", "toolbarGroup_alarm", "toolbarGroup_settings"])
        compare(row.placedButtons.map(function (b) { return b.optionCount }), [5, 2, 6])
        compare(row.children.length, 3)

        // Every alarm button hidden: the alarm group is not placed.
        var hidden = m.toolbarBtns.map(function (b) {
            var c = Object.assign({}, b)
            if (c.group === GroupType.alarm)
                c.show = false
            return c
        })
        row.addGroupButtons(m.toolbarGroup, hidden)
        compare(names(row), ["toolbarGroup_applications", "toolbarGroup_settings"])
        compare(row.children.length, 2)

        // The same group type twice: placed once, its buttons not doubled.
        row.addGroupButtons(m.toolbarGroup.concat([m.toolbarGroup[0]]), m.toolbarBtns)
        compare(names(row), ["toolbarGroup_applications", "toolbarGroup_alarm", "toolbarGroup_settings"])
        compare(row.placedButtons[0].optionCount, 5)
    }

    function test_matrix_groups() {
        var m = mined(ApplicationType.matrix)
        var row = placed(m)
        compare(names(row), ["toolbarGroup_settings"])
        compare(row.placedButtons[0].optionCount, 3)
    }

    function openList(row, index) {
        var button = row.placedButtons[index]
        mouseClick(button, 20, 20)
        var list = button.selectionList
        tryVerify(function () { return list.opened }, 5000, "list " + index + " opens")
        waitForItemPolished(list.contentItem)
        return list
    }
    function listRows(list) {
        var out = []
        var column = list.contentItem
        for (var i = 0; i < column.children.length; ++i) {
            var loader = column.children[i]
            if (loader.item)
                out.push(loader.item)
        }
        out.sort(function (a, b) { return a.mapToItem(null, 0, 0).y - b.mapToItem(null, 0, 0).y })
        return out
    }

    function test_group_list_geometry() {
        var m = mined()
        var row = placed(m)
        verify(!row.isButtonChecked())
        var list = openList(row, 2)
        verify(row.isButtonChecked())
        compare(list.width, 240)
        var rows = listRows(list)
        compare(rows.map(function (r) { return r.objectName }),
                ["groupItem_Settings", "groupItem_Log search", "groupListDivider", "groupItem_Full screen",
                 "groupItem_Help", "groupItem_About", "groupListDivider", "groupItem_Log out"])
        compare(rows.map(function (r) { return r.height }), [40, 40, 7, 40, 40, 40, 7, 40])
        compare(list.height, 6 * 40 + 2 * 7 + 2 * 20)
        // under its button
        var button = row.placedButtons[2]
        var top = list.contentItem.mapToItem(null, 0, 0).y
        compare(top, button.mapToItem(null, 0, button.height).y + 20)
        // closes when the focus goes elsewhere
        mouseClick(tc, 5, 590)
        tryVerify(function () { return !list.opened })
        verify(!row.isButtonChecked())
    }

    function test_group_list_hover_and_click() {
        var m = mined()
        var row = placed(m)
        var list = openList(row, 0)
        var rows = listRows(list)
        var dashboard = rows[0]
        compare(dashboard.objectName, "groupItem_Dashboard")
        mouseMove(dashboard, 30, 10)
        tryVerify(function () { return dashboard.tip.visible })
        compare(dashboard.tip.x, 30)
        compare(dashboard.tip.y, 30)
        mouseMove(dashboard, 60, 15)
        compare(dashboard.tip.y, 35)
        mouseClick(dashboard, 60, 15)
        tryVerify(function () { return !list.opened })
        compare(toolbarStandIn.opened, [MainTabType.dashboard])
        verify(!row.isButtonChecked())

        // the sign-out entry calls the toolbar's sign-out
        var settings = openList(row, 2)
        var last = listRows(settings).pop()
        compare(last.objectName, "groupItem_Log out")
        mouseClick(last, 60, 15)
        tryVerify(function () { return !settings.opened })
        compare(toolbarStandIn.signOuts, 1)
    }

    // ---- the report program

    function secretSeen() {
        var lines = benchControl.consoleMessages().concat(framework.logs.map(function (l) { return l.text }))
        return lines.some(function (l) { return String(l).indexOf(tc.password) >= 0 })
    }

    function test_report_program_data() {
        return [ { tag: "started", mode: "record", failLogged: false },
                 { tag: "refused", mode: "refuse", failLogged: true } ]
    }
    function test_report_program(data) {
        benchControl.setProcessRunnerMode(data.mode)
        benchControl.clearProcessRunnerCalls()
        var m = mined()
        find(m, ToolbarBtnType.vca).action(toolbarStandIn)
        var calls = benchControl.processRunnerCalls()
        compare(calls.length, 1)
        compare(calls[0].method, "startDetachedFromAppDir")
        compare(calls[0].program, "Telvaro")
        compare(calls[0].arguments, ["-q", "qrc:///Telvaro/Entry.qml", "-l", "engine", "--host", "10.1.2.3",
                                     "--port", "8443", "--user", "admin", "--pwd", tc.password, "--a", "local", "-s"])
        var failures = framework.logs.filter(function (l) { return l.text.indexOf("start report program fail") >= 0 })
        compare(failures.length, data.failLogged ? 1 : 0)
        if (data.failLogged)
            compare(failures[0].text, "start report program fail: Telvaro")
        verify(!secretSeen())
    }

    // ---- about panel

    function aboutPanel(m) {
        var about = m.profiles.filter(function (p) { return p.toolbar && p.toolbar.type === ToolbarBtnType.about })[0]
        find(m, ToolbarBtnType.about).action(toolbarStandIn)
        var panel = about.panel
        tryVerify(function () { return panel.opened })
        return panel
    }
    // Mining the profiles makes no about panel (the toolbar mines them while the main panel starts):
    // the first press of the button makes it, later presses open the same one.
    function test_about_panel_made_on_first_open() {
        var m = mined()
        var about = m.profiles.filter(function (p) { return p.toolbar && p.toolbar.type === ToolbarBtnType.about })[0]
        compare(about.panel, null)
        var panel = aboutPanel(m)
        verify(panel !== null)
        panel.close()
        tryVerify(function () { return !panel.visible })
        verify(aboutPanel(m) === panel)
        panel.close()
    }
    function child(item, name) {
        var found = findChild(item.contentItem, name)
        verify(found, name)
        return found
    }

    function test_about_lines_data() {
        return [
            { tag: "everything", change: {}, devicePack: true, links: ["License_Agreement.pdf", "Privacy_Policy.pdf", "Data_Protection_Guideline.pdf"] },
            { tag: "no motion detection", change: { motionDetection: false }, devicePack: false,
              links: ["License_Agreement.pdf", "Privacy_Policy.pdf", "Data_Protection_Guideline.pdf"] },
            { tag: "no image", change: { image: false }, devicePack: false,
              links: ["License_Agreement.pdf", "Privacy_Policy.pdf", "Data_Protection_Guideline.pdf"] },
            { tag: "no privacy policy", change: { privacyPolicy: false }, devicePack: true,
              links: ["License_Agreement.pdf", "Data_Protection_Guideline.pdf"] },
            { tag: "no documents", change: { privacyPolicy: false, dataProtectionGuideline: false }, devicePack: true,
              links: ["License_Agreement.pdf"] },
        ]
    }
    function test_about_lines(data) {
        preferencesFile("about_" + data.tag.replace(/ /g, "_"), function (p) {
            for (var k in data.change) {
                if (k in p.feature.cameraManagement)
                    p.feature.cameraManagement[k] = data.change[k]
                else
                    p.feature.document[k] = data.change[k]
            }
        })
        ClientSettingsPlugin.kesl2Version = "2.7.1"
        DevicePackPlugin.devicePackVersion = "1.4.2"
        benchControl.clearOpenedUrls()
        var m = mined()
        var panel = aboutPanel(m)
        compare(child(panel, "aboutVersion").text, "v2.7.1 (64-bit)")
        compare(child(panel, "aboutDevicePack").visible, data.devicePack)
        compare(child(panel, "aboutDevicePackText").text, "Device pack: v1.4.2")
        compare(child(panel, "aboutLegal").text, "Copyright (c) KORVANE. All rights reserved.")
        var links = child(panel, "aboutLinks")
        var shown = []
        for (var i = 0; i < links.children.length; ++i) {
            if (links.children[i].objectName.indexOf("aboutLink_") === 0)
                shown.push(links.children[i])
        }
        compare(shown.map(function (l) { return l.objectName.substring(10) }), data.links)
        compare(shown.map(function (l) { return l.text.indexOf(" | ") === 0 }),
                shown.map(function (l, i) { return i > 0 }))
        for (i = 0; i < shown.length; ++i)
            mouseClick(shown[i], shown[i].width - 3, shown[i].height / 2)
        compare(benchControl.openedUrls(), data.links.map(function (f) { return "file://" + applicationDirPath + "/" + f }))
        panel.close()
    }

    function test_about_upload_data() {
        return [ { tag: "done", success: true }, { tag: "failed", success: false } ]
    }
    function test_about_upload(data) {
        benchControl.resetFake("DevicePackPlugin")
        var m = mined()
        var panel = aboutPanel(m)
        var upload = child(panel, "aboutDevicePackUpload")
        verify(upload.visible)
        panel.uploadDevicePack("file:///tmp/pack.kdp")
        compare(DevicePackPlugin.callsOf("uploadFile").length, 1)
        compare(String(DevicePackPlugin.callsOf("uploadFile")[0].args[0]), "file:///tmp/pack.kdp")
        verify(child(panel, "aboutDevicePackBusy").visible)
        verify(!upload.visible)
        DevicePackPlugin.emitLater("uploadFileResp", data.success)
        if (data.success) {
            tryVerify(function () { return child(panel, "aboutDevicePackDone").visible })
            // the done icon drops in, then the button is back
            tryVerify(function () { return upload.visible }, 3000)
            verify(!child(panel, "aboutDevicePackWarning").visible)
        } else {
            tryVerify(function () { return child(panel, "aboutDevicePackWarning").visible })
            verify(upload.visible)
            verify(!child(panel, "aboutDevicePackDone").visible)
        }
        verify(!child(panel, "aboutDevicePackBusy").visible)
        panel.close()
    }
}
