// Loaded by Kesl2 in engine mode: reports the translation of one string (URI-encoded, so that the
// record is plain ASCII whatever the locale's encoding) through the host's log sink, then quits.
import QtQml 2.15

QtObject {
    Component.onCompleted: {
        framework.LogInfo("TEXT " + encodeURIComponent(qsTr("Hello")) + " language=" + framework.language,
                          "Test", "Translation")
        quitTimer.start()
    }
    property Timer quitTimer: Timer { interval: 0; onTriggered: Qt.quit() }
}
