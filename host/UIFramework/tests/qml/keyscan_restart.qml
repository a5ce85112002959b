// Loaded by Kesl2 from a keyscan launch: the first process restarts the program; the restarted one
// reports what the host publishes of the launch, whether it holds the launch's password (yes or no,
// never the text) and whether it heard restarted(), then stays up until the test ends it.
import QtQml 2.15

QtObject {
    readonly property string launchPassword: "k3y%scan"
    property Connections link: Connections {
        target: framework
        function onRestarted() { framework.LogInfo("RESTARTED signal", "Test", "Keyscan") }
    }
    property Timer timer: Timer {
        interval: 0
        onTriggered: {
            if (Qt.application.arguments.indexOf("--restarted") < 0) {
                framework.LogInfo("RESTARTING", "Test", "Keyscan")
                framework.restartFramework()
                return
            }
            framework.LogInfo("KEYSCAN RESTARTED login=" + framework.loginByKeyscan + " camera="
                              + framework.cameraId + " mode=" + framework.operationMode + " samePassword="
                              + (framework.password === launchPassword ? "yes" : "no"), "Test", "Keyscan")
        }
    }
    Component.onCompleted: timer.start()
}
