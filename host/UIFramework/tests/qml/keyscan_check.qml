// Loaded by Kesl2 from a keyscan launch: reports what the host publishes of the launch through the
// host's log sink, then quits.
import QtQml 2.15

QtObject {
    Component.onCompleted: {
        framework.LogInfo("KEYSCAN login=" + framework.loginByKeyscan + " camera=" + framework.cameraId
                          + " mode=" + framework.operationMode + " start=" + framework.startTimestamp
                          + " end=" + framework.endTimestamp + " host=" + framework.host
                          + " port=" + framework.port + " user=" + framework.username
                          + " auth=" + framework.authType + " startType=" + typeof framework.startTimestamp,
                          "Test", "Keyscan")
        quitTimer.start()
    }
    property Timer quitTimer: Timer { interval: 0; onTriggered: Qt.quit() }
}
