import QtQuick 2.15
import "qrc:/Kesl2"
import "qrc:/Kesl2/AlarmNotify"
import "qrc:/Kesl2/ServerDatabasePath"

// Plays the main panel's part around its two guards and the alarm card: a toolbar strip that
// answers handleAlarmNotifyPlayback, the card's loader 10 pixels under it, and autoLogout(auto),
// which records the sign-outs the guards ask for.
Rectangle {
    id: panel
    objectName: "guardsMainPanel"

    width: 1280
    height: 720
    color: "#121314"

    // the guards and the card listen only while signed in
    property bool signedIn: true
    property var autoLogoutCalls: []
    property var playbackCalls: []
    readonly property alias mainPnlToolbar: toolbar
    readonly property alias alarmNotifyLoader: alarmNotifyLoader
    readonly property alias systemWarningCheck: systemWarningCheck
    readonly property alias serverDatabasePathChecker: serverDatabasePathChecker

    function autoLogout(auto) {
        autoLogoutCalls = autoLogoutCalls.concat([auto])
    }

    Rectangle {
        id: toolbar
        objectName: "mainPnlToolbar"
        width: parent.width
        height: 60
        z: 2
        color: "#1b1c1f"
        function handleAlarmNotifyPlayback(nodeID, timestamp) {
            panel.playbackCalls = panel.playbackCalls.concat([[nodeID, timestamp]])
        }
    }

    AlarmNotifyLoader {
        id: alarmNotifyLoader
        y: toolbar.y + toolbar.height + 10
        z: 3
        backgroundPanelWidth: panel.width
        enabled: panel.signedIn
        onAlarmNotifyPlayback: toolbar.handleAlarmNotifyPlayback(nodeID, timestamp)
    }

    SystemWarningCheck {
        id: systemWarningCheck
        enabled: panel.signedIn
        onSystemLogout: panel.autoLogout(true)
    }

    ServerDatabasePathChecker {
        id: serverDatabasePathChecker
        enabled: panel.signedIn
        onCloseApplication: panel.autoLogout(true)
    }
}
