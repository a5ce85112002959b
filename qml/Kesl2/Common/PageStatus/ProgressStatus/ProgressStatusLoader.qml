import QtQuick 2.15
import "."

// Makes a page's progress status when it is first needed and drops it when it closes.
Loader {
    id: root

    property string failedMsg: qsTr("Failed to apply recording options")

    function start() { core.show("progress") }
    function showSuccess() { core.show("success") }
    function showFail() { core.show("fail") }
    function close() { active = false }

    active: false

    QtObject {
        id: core
        function show(state) {
            root.active = true
            if (root.item)
                root.item.state = state
        }
    }

    sourceComponent: ProgressStatus {
        failedMsg: root.failedMsg
        // after the status's own handlers: the loader drops it on a later turn
        onClosed: Qt.callLater(root.close)
    }
}
