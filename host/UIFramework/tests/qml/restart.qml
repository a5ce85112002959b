// Loaded by Kesl2 in engine mode: the first process restarts the program; the restarted one reports
// the restarted() signal and the password it holds, and stays up until the test ends it.
import QtQml 2.15

QtObject {
    property Connections link: Connections {
        target: framework
        function onRestarted() {
            framework.LogInfo("RESTARTED password=" + framework.password + " hashed=" + framework.passwordHashed,
                              "Test", "Restart")
        }
    }
    property Timer restartTimer: Timer {
        interval: 0
        onTriggered: {
            if (Qt.application.arguments.indexOf("--restarted") < 0) {
                framework.LogInfo("RESTARTING", "Test", "Restart")
                framework.restartFramework()
            }
        }
    }
    Component.onCompleted: restartTimer.start()
}
