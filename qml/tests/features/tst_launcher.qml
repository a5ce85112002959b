import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab"
import "qrc:/Kesl2/MainTab/TabContent/LauncherView"
import "qrc:/Kesl2/Common/UserPermission"
import "qrc:/Kesl2/Setting"

// The launcher: which applications the user's permissions give, their order and roles, and the view.
TestCase {
    id: tc
    name: "Launcher"
    width: 1200
    height: 900
    visible: true
    when: windowShown

    Component { id: spyComponent; SignalSpy {} }
    SignalSpy { id: mined; target: LauncherAppMiner; signalName: "finishMining" }
    Component {
        id: viewComponent
        LauncherView { uid: "launcher-7"; screenIndex: 2; width: 1200; height: 900 }
    }

    readonly property var k: UserPermission.key
    readonly property var all: [k.live, k.playback, k.alarmOperation, k.logOperation, k.eMapOperation,
                                k.deviceSettings, k.alarmSettings, k.eMapSettings, k.cameraTourOperation,
                                k.viewOperation, k.userSettings, k.smtpSettings]

    function mine(permissions) {
        UserManagementPlugin.permissionList = permissions
        mined.clear()
        LauncherAppMiner.reload()
        mined.wait(5000)
        compare(mined.count, 1)
        return LauncherAppMiner.categories
    }
    function shape(categories) {
        return categories.map(function (c) {
            return c.categoryNameRole + ": " + c.itemsRole.map(function (i) { return i.nameRole }).join(", ")
        })
    }

    function test_permissions_data() {
        return [
            { tag: "everything", permissions: all, shape: [
                  "Operation: Liveview, Playback, Alarm, Log",
                  "Search: Alarm search, Smart search II, E-Map view",
                  "Settings: Devices, Device config, Alarm config, E-Map config, Tour & task, User",
                  "System config: SMTP, Preferences"] },
            { tag: "no settings permissions", permissions: [k.live, k.playback], shape: [
                  "Operation: Liveview, Playback", "Search: Smart search II", "System config: Preferences"] },
            { tag: "nothing", permissions: [], shape: ["System config: Preferences"] },
            { tag: "tour: all three", permissions: [k.live, k.cameraTourOperation, k.viewOperation], shape: [
                  "Operation: Liveview", "Settings: Tour & task", "System config: Preferences"] },
            { tag: "tour: no view operation", permissions: [k.live, k.cameraTourOperation], shape: [
                  "Operation: Liveview", "System config: Preferences"] },
            { tag: "tour: no camera tour", permissions: [k.live, k.viewOperation], shape: [
                  "Operation: Liveview", "System config: Preferences"] },
            { tag: "tour: no live", permissions: [k.cameraTourOperation, k.viewOperation], shape: [
                  "System config: Preferences"] },
            { tag: "device settings only", permissions: [k.deviceSettings], shape: [
                  "Settings: Devices, Device config", "System config: Preferences"] },
        ]
    }
    function test_permissions(data) {
        var categories = mine(data.permissions)
        compare(shape(categories), data.shape)
        // categories in order, each once
        var types = categories.map(function (c) { return c.categoryRole })
        compare(types, types.slice().sort())
    }

    function item(categories, name) {
        for (var i = 0; i < categories.length; ++i) {
            var hit = categories[i].itemsRole.filter(function (a) { return a.nameRole === name })
            if (hit.length)
                return hit[0]
        }
        return null
    }

    function test_roles_data() {
        return [
            { tag: "Liveview", roles: { appTypeRole: LauncherType.operation.live, tabTypeRole: MainTabType.live,
              tabUniqueRole: false, configCategoryTypeRole: 0, configFolderNameRole: "", tabTipRole: "Live",
              tabSourceRole: "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackView.qml",
              descriptionRole: "The channel group live operation." } },
            { tag: "Devices", roles: { appTypeRole: LauncherType.settings.device, tabTypeRole: MainTabType.setting,
              tabUniqueRole: true, configCategoryTypeRole: SettingType.category.device,
              configFolderNameRole: "SiteManagement", tabTipRole: "Settings",
              tabSourceRole: "qrc:/Kesl2/MainTab/TabContent/ConfigurationView/ConfigurationView.qml" } },
            { tag: "Preferences", roles: { appTypeRole: LauncherType.system.preferences,
              configCategoryTypeRole: SettingType.category.system, configFolderNameRole: "Preferences",
              descriptionRole: "Set up system perferences." } },
            { tag: "SMTP", roles: { configCategoryTypeRole: SettingType.category.system, configFolderNameRole: "Network" } },
            { tag: "Alarm config", roles: { configCategoryTypeRole: SettingType.category.alarm,
              configFolderNameRole: "AlarmManagement" } },
        ]
    }
    function test_roles(data) {
        var a = item(mine(all), data.tag)
        verify(a, data.tag)
        for (var role in data.roles)
            compare(a[role], data.roles[role], role)
        verify(String(a.iconSourceRole).indexOf("qrc:/Kesl2/img/") === 0)
        verify(String(a.tabIconSourceRole).indexOf("qrc:/Kesl2/img/") === 0)
    }

    function tile(view, name) {
        var t = findChild(view, "launcherApp_" + name)
        verify(t, name)
        return t
    }

    function test_view_hover_and_open() {
        mine(all)
        var view = createTemporaryObject(viewComponent, tc)
        waitForItemPolished(view.blocks)
        compare(view.tabType, MainTabType.launcher)
        var block = findChild(view, "launcherCategory_Settings")
        var line = findChild(block, "launcherDescription")
        var devices = tile(view, "Devices")
        compare([devices.width, devices.height], [180, 150])
        mouseMove(devices, 90, 75)
        tryCompare(line, "text", "Set up devices.")
        // another category's line stays empty
        compare(findChild(findChild(view, "launcherCategory_Operation"), "launcherDescription").text, "")
        var user = tile(view, "User")
        mouseMove(user, 90, 75)
        tryCompare(line, "text", "Add, delete, modify user accounts, and set user authorities.")

        var s = createTemporaryObject(spyComponent, tc, { target: view, signalName: "openApps" })
        mouseClick(devices, 90, 75)
        compare(s.count, 1)
        compare(Array.prototype.slice.call(s.signalArguments[0]),
                ["launcher-7", LauncherType.settings.device, MainTabType.setting, SettingType.category.device,
                 "SiteManagement", "qrc:/Kesl2/MainTab/TabContent/ConfigurationView/ConfigurationView.qml",
                 "qrc:/Kesl2/img/icon_drag_devices.svg", "Settings", true, 2])
        // tiles of a category in type order, left to right
        var names = ["Devices", "Device config", "Alarm config", "E-Map config", "Tour & task", "User"]
        for (var i = 1; i < names.length; ++i)
            verify(tile(view, names[i]).mapToItem(null, 0, 0).x > tile(view, names[i - 1]).mapToItem(null, 0, 0).x
                   || tile(view, names[i]).mapToItem(null, 0, 0).y > tile(view, names[i - 1]).mapToItem(null, 0, 0).y,
                   names[i])
        // blocks follow the mining: a reload with fewer rights drops the settings block
        mine([k.live])
        waitForItemPolished(view.blocks)
        compare(findChild(view, "launcherCategory_Settings"), null)
        verify(findChild(view, "launcherCategory_System config"))
    }
}
