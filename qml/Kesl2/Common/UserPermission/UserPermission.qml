pragma Singleton
import QtQuick 2.15

// The signed-in user's rights as one flag per permission, following the user-management
// plug-in's list live. Without the plug-in (before sign-in, outside the host) every flag is false.
QtObject {
    property var userManagementPlugin: (typeof UserManagementPlugin !== "undefined") ? UserManagementPlugin : null

    readonly property var _list: {
        var p = userManagementPlugin
        var l = (p !== null && p !== undefined) ? p.permissionList : undefined
        return Array.isArray(l) ? l : []
    }
    function _has(n) { return _list.indexOf(n) >= 0 }

    readonly property QtObject key: QtObject {
        readonly property int live: 0
        readonly property int playback: 1
        readonly property int setting: 2
        readonly property int alarmOperation: 3
        readonly property int alarmSettings: 4
        readonly property int eMapOperation: 5
        readonly property int eMapSettings: 6
        readonly property int dataBrennixOperation: 7
        readonly property int dataBrennixSettings: 8
        readonly property int twoWayAudioOperation: 9
        readonly property int cameraTourOperation: 10
        readonly property int cameraTourSettings: 11
        readonly property int viewOperation: 12
        readonly property int viewSettings: 13
        readonly property int logOperation: 14
        readonly property int logSettings: 15
        readonly property int ptzOperation: 16
        readonly property int deviceSettings: 17
        readonly property int recordingOptionsSettings: 18
        readonly property int backupSettings: 19
        readonly property int failoverSettings: 20
        readonly property int localDBSettings: 21
        readonly property int smtpSettings: 23
        readonly property int matrixSettings: 24
        readonly property int userSettings: 25
        readonly property int bookmarkSettings: 26
        readonly property int didoOperation: 27
        readonly property int didoSettings: 28
        readonly property int databasePathSettings: 29
    }

    readonly property bool hasLive: _has(key.live)
    readonly property bool hasPlayback: _has(key.playback)
    readonly property bool hasSetting: _has(key.setting)
    readonly property bool hasAlarmOperation: _has(key.alarmOperation)
    readonly property bool hasAlarmSettings: _has(key.alarmSettings)
    readonly property bool hasEMapOperation: _has(key.eMapOperation)
    readonly property bool hasEMapSettings: _has(key.eMapSettings)
    readonly property bool hasDataBrennixOperation: _has(key.dataBrennixOperation)
    readonly property bool hasDataBrennixSettings: _has(key.dataBrennixSettings)
    readonly property bool hasTwoWayAudioOperation: _has(key.twoWayAudioOperation)
    readonly property bool hasCameraTourOperation: _has(key.cameraTourOperation)
    readonly property bool hasCameraTourSettings: _has(key.cameraTourSettings)
    readonly property bool hasViewOperation: _has(key.viewOperation)
    readonly property bool hasViewSettings: _has(key.viewSettings)
    readonly property bool hasLogOperation: _has(key.logOperation)
    readonly property bool hasLogSettings: _has(key.logSettings)
    readonly property bool hasPtzOperation: _has(key.ptzOperation)
    readonly property bool hasDeviceSettings: _has(key.deviceSettings)
    readonly property bool hasRecordingOptionsSettings: _has(key.recordingOptionsSettings)
    readonly property bool hasBackupSettings: _has(key.backupSettings)
    readonly property bool hasFailoverSettings: _has(key.failoverSettings)
    readonly property bool hasLocalDBSettings: _has(key.localDBSettings)
    readonly property bool hasSmtpSettings: _has(key.smtpSettings)
    readonly property bool hasMatrixSettings: _has(key.matrixSettings)
    readonly property bool hasUserSettings: _has(key.userSettings)
    readonly property bool hasBookmarkSettings: _has(key.bookmarkSettings)
    readonly property bool hasDiDoOperation: _has(key.didoOperation)
    readonly property bool hasDiDoSettings: _has(key.didoSettings)
    readonly property bool hasDatabasePathSettings: _has(key.databasePathSettings)
}
