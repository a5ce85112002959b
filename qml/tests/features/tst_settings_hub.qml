import QtQuick 2.15
import QtTest 1.2
import KExtension.Core 1.0
import KExtension.Preferences 1.0
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/UserPermission"
import "qrc:/Kesl2/Setting"
import "qrc:/Kesl2/MainTab/TabContent/ConfigurationView"

// The settings hub's pages: ignore lists of the server and the user's permissions, equipped
// profiles, categories and page order.
TestCase {
    id: tc
    name: "SettingsHub"
    width: 800
    height: 600
    visible: true
    when: windowShown

    KDirectory { id: kdir }
    Component { id: minerComponent; ConfigMiner {} }
    Component { id: spyComponent; SignalSpy {} }

    readonly property var k: UserPermission.key
    readonly property var allSettings: [k.deviceSettings, k.didoSettings, k.dataBrennixSettings, k.alarmSettings,
                                        k.eMapSettings, k.recordingOptionsSettings, k.backupSettings,
                                        k.failoverSettings, k.localDBSettings, k.smtpSettings, k.matrixSettings,
                                        k.userSettings]
    readonly property var allFolders: ["AlarmManagement", "AnalyticReports", "Backup", "CameraManagement",
                                       "DataIntegratorManagement", "EMap", "ExternalDevices", "Failover",
                                       "IOManagement", "LocalDBManagement", "MatrixManagement", "Network", "POS",
                                       "Preferences", "RecordingOptions", "SiteManagement", "UserManagement"]
    // profile folder names of the pages
    readonly property var folderNames: ({ DataIntegratorManagement: "DataBrennix" })

    function init() {
        verify(benchControl.usePreferences(""))
    }
    function cleanup() {
        benchControl.usePreferences("")
    }

    function mined(ignore) {
        var m = createTemporaryObject(minerComponent, tc, { ignoreList: ignore })
        var s = createTemporaryObject(spyComponent, tc, { target: m, signalName: "finishMining" })
        if (!m.mined)
            s.wait(5000)
        return m
    }
    function pages(m) {
        var out = []
        m.categories.forEach(function (c) { c.mgtsRole.forEach(function (p) { out.push(p.folderNameRole) }) })
        return out.sort()
    }
    function without(list, gone) {
        return list.filter(function (f) { return gone.indexOf(f) < 0 }).map(function (f) { return folderNames[f] || f }).sort()
    }

    function test_ignore_lists_data() {
        var redundant = ["CameraManagement", "POS", "LocalDBManagement", "IOManagement", "RecordingOptions", "Backup",
                         "Failover", "AlarmManagement", "Network", "EMap", "DataIntegratorManagement"]
        return [
            { tag: "standard server, every right", version: ServerVersion.cms, takenOver: false, permissions: allSettings, gone: [] },
            { tag: "redundant, not taken over", version: ServerVersion.redundant, takenOver: false, permissions: allSettings, gone: redundant },
            { tag: "redundant, taken over", version: ServerVersion.redundant, takenOver: true, permissions: allSettings,
              gone: redundant.concat(["SiteManagement", "UserManagement"]) },
            { tag: "no device settings", version: ServerVersion.cms, permissions: without(allSettings, [k.deviceSettings]),
              gone: ["SiteManagement", "CameraManagement", "POS"] },
            { tag: "no dido settings", version: ServerVersion.cms, permissions: without(allSettings, [k.didoSettings]), gone: ["IOManagement"] },
            { tag: "no data brennix settings", version: ServerVersion.cms, permissions: without(allSettings, [k.dataBrennixSettings]), gone: ["DataIntegratorManagement"] },
            { tag: "no alarm settings", version: ServerVersion.cms, permissions: without(allSettings, [k.alarmSettings]), gone: ["AlarmManagement"] },
            { tag: "no e-map settings", version: ServerVersion.cms, permissions: without(allSettings, [k.eMapSettings]), gone: ["EMap"] },
            { tag: "no recording options", version: ServerVersion.cms, permissions: without(allSettings, [k.recordingOptionsSettings]), gone: ["RecordingOptions"] },
            { tag: "no backup", version: ServerVersion.cms, permissions: without(allSettings, [k.backupSettings]), gone: ["Backup"] },
            { tag: "no failover", version: ServerVersion.cms, permissions: without(allSettings, [k.failoverSettings]), gone: ["Failover"] },
            { tag: "no local db", version: ServerVersion.cms, permissions: without(allSettings, [k.localDBSettings]), gone: ["LocalDBManagement"] },
            { tag: "no smtp", version: ServerVersion.cms, permissions: without(allSettings, [k.smtpSettings]), gone: ["Network"] },
            { tag: "no matrix", version: ServerVersion.cms, permissions: without(allSettings, [k.matrixSettings]), gone: ["MatrixManagement"] },
            { tag: "no user settings", version: ServerVersion.cms, permissions: without(allSettings, [k.userSettings]), gone: ["UserManagement"] },
        ]
    }
    function test_ignore_lists(data) {
        UserManagementPlugin.permissionList = data.permissions
        var probe = createTemporaryObject(minerComponent, tc)
        var ignore = probe.ignoreListFor(data.version, data.takenOver === true)
        compare(ignore.slice().sort(), data.gone.slice().sort())
        var m = mined(ignore)
        compare(pages(m), without(allFolders, data.gone))
    }

    function test_categories_and_order() {
        var m = mined([])
        compare(m.categories.map(function (c) { return c.nameRole }),
                ["Device", "Recording", "Alarm", "User", "System", "E-Map", "Matrix"])
        compare(m.categories.map(function (c) { return c.categoryTypeRole }), [0, 1, 2, 3, 4, 5, 6])
        compare(m.categories[0].mgtsRole.map(function (p) { return p.nameRole }),
                ["Cameras", "Sites", "POS", "DI/DO devices", "Data brennix", "External devices"])
        compare(m.categories[4].mgtsRole.map(function (p) { return p.nameRole }),
                ["SMTP", "Preferences", "Feedback and bugs"])
        var site = m.categories[0].mgtsRole[1]
        compare(site.panelSrcRole, "qrc:/QMLPlugins/Senvarro/QML/SiteManagement/SiteManagement.qml")
        compare(site.titleRole, "Device management")
        compare(site.typeRole, SettingType.device.site)
    }

    // A category whose profiles are all unequipped is not shown.
    function test_unequipped_category() {
        var base = JSON.parse(benchControl.readTextFile(benchControl.importDir() + "/KExtension/Preferences/preferences.json"))
        base.configuration.network = false
        base.configuration.preferences = false
        delete base.configuration.analytics
        base.configuration.camera = false
        var file = kdir.tempPath() + "/tst_settings_hub_unequipped.json"
        verify(benchControl.writeTextFile(file, [JSON.stringify(base)]))
        verify(benchControl.usePreferences(file))
        var m = mined([])
        compare(m.categories.map(function (c) { return c.nameRole }), ["Device", "Recording", "Alarm", "User", "E-Map", "Matrix"])
        compare(m.categories[0].mgtsRole.map(function (p) { return p.nameRole }),
                ["Sites", "POS", "DI/DO devices", "Data brennix", "External devices"])
    }

    // A changed ignore list mines again.
    function test_ignore_list_change() {
        var m = mined([])
        var s = createTemporaryObject(spyComponent, tc, { target: m, signalName: "finishMining" })
        m.ignoreList = ["MatrixManagement"]
        s.wait(5000)
        compare(m.categories.map(function (c) { return c.nameRole }).indexOf("Matrix"), -1)
    }
}
