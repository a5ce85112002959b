// Loaded by Kesl2 started with the password in its environment: reports whether the host holds that
// password (yes or no, never the text), then stays up until the test ends it.
import QtQml 2.15

QtObject {
    readonly property string expected: "env%Secret"
    Component.onCompleted: framework.LogInfo("PASSWORD CHECK samePassword="
                                             + (framework.password === expected ? "yes" : "no"), "Test", "Password")
}
