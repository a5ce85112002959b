import QtQuick 2.15
import "qrc:/QMLPlugins/Senvarro/QML/Matrix" as Bundle

// A settings-bundle panel for the settings page's tests: apply answers what the test sets (on a later
// turn, as the bundle does) and every call is counted.
Bundle.PreferencePanelStub {
    id: panel
    property bool applyResult: true
    property int applyCount: 0
    property int reloadCount: 0
    property int checkCount: 0
    property int messageCount: 0
    property string exportPath: ""

    function apply(done) {
        ++applyCount
        var ok = applyResult
        Qt.callLater(function () {
            if (ok)
                panel.hasDirty = false
            done(ok)
        })
    }
    function reload() {
        ++reloadCount
        hasDirty = false
    }
    function checkSettings() {
        ++checkCount
        return exportPath.length > 0
    }
    function showMessage() { ++messageCount }
}
