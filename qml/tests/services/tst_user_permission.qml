import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/UserPermission"

// The permission flags against the user-management plug-in's list.
TestCase {
    id: tc
    name: "UserPermission"

    readonly property var flags: [
        "hasLive", "hasPlayback", "hasSetting", "hasAlarmOperation", "hasAlarmSettings", "hasEMapOperation",
        "hasEMapSettings", "hasDataBrennixOperation", "hasDataBrennixSettings", "hasTwoWayAudioOperation",
        "hasCameraTourOperation", "hasCameraTourSettings", "hasViewOperation", "hasViewSettings", "hasLogOperation",
        "hasLogSettings", "hasPtzOperation", "hasDeviceSettings", "hasRecordingOptionsSettings", "hasBackupSettings",
        "hasFailoverSettings", "hasLocalDBSettings", null, "hasSmtpSettings", "hasMatrixSettings", "hasUserSettings",
        "hasBookmarkSettings", "hasDiDoOperation", "hasDiDoSettings", "hasDatabasePathSettings"]

    function granted() {
        return flags.filter(function (f) { return f !== null && UserPermission[f] })
    }

    function cleanup() {
        UserManagementPlugin.permissionList = []
    }

    function test_each_number_alone_data() {
        var rows = []
        for (var n = 0; n < 30; ++n)
            rows.push({ tag: String(n), n: n })
        return rows
    }
    function test_each_number_alone(d) {
        UserManagementPlugin.permissionList = [d.n]
        compare(granted(), flags[d.n] === null ? [] : [flags[d.n]])
        if (flags[d.n] !== null) {
            var keyName = Object.keys(keyTable).filter(function (k) { return keyTable[k] === d.n })[0]
            compare(UserPermission.key[keyName], d.n)
        }
    }
    readonly property var keyTable: ({
        live: 0, playback: 1, setting: 2, alarmOperation: 3, alarmSettings: 4, eMapOperation: 5, eMapSettings: 6,
        dataBrennixOperation: 7, dataBrennixSettings: 8, twoWayAudioOperation: 9, cameraTourOperation: 10,
        cameraTourSettings: 11, viewOperation: 12, viewSettings: 13, logOperation: 14, logSettings: 15,
        ptzOperation: 16, deviceSettings: 17, recordingOptionsSettings: 18, backupSettings: 19, failoverSettings: 20,
        localDBSettings: 21, smtpSettings: 23, matrixSettings: 24, userSettings: 25, bookmarkSettings: 26,
        didoOperation: 27, didoSettings: 28, databasePathSettings: 29 })

    function test_text_numbers_grant_nothing() {
        UserManagementPlugin.permissionList = ["1", "0"]
        compare(granted(), [])
        UserManagementPlugin.permissionList = "0,1"
        compare(granted(), [])
    }

    QtObject {
        id: boundLive
        property bool visible: UserPermission.hasLive
        property string text: UserPermission.hasPlayback ? "play" : "-"
    }

    function test_replacing_the_list_updates_every_flag() {
        UserManagementPlugin.permissionList = [0, 1, 3]
        compare(granted(), ["hasLive", "hasPlayback", "hasAlarmOperation"])
        verify(boundLive.visible)
        compare(boundLive.text, "play")
        UserManagementPlugin.permissionList = [2]
        compare(granted(), ["hasSetting"])
        verify(!boundLive.visible)
        compare(boundLive.text, "-")
    }

    function test_without_the_plugin_all_are_false() {
        UserManagementPlugin.permissionList = [0, 1, 2]
        var fake = benchControl.contextProperty("UserManagementPlugin")
        benchControl.removeContextProperty("UserManagementPlugin")
        compare(granted(), [])
        verify(!boundLive.visible)
        benchControl.setContextProperty("UserManagementPlugin", fake)
        compare(granted(), ["hasLive", "hasPlayback", "hasSetting"])
    }
}
