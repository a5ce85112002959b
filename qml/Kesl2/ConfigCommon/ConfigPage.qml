import QtQuick 2.15
import "../Common/MessageBox"

// The frame of a settings page: the host window and panel it is shown in, whether it holds
// changes not applied yet, and the question before they are abandoned. The box is made the
// first time it is needed.
Item {
    id: root

    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var rootPanel: null
    property bool hasDirty: false
    property string warningMsgBoxObjName: "configPageAbortBox"

    signal close()

    // Runs `deferAction` at once when nothing is unsaved (false); otherwise asks first (true) and
    // runs it on "Abort".
    function actionDirtyCheck(deferAction) {
        return actionDirtyCheckWithCancel(deferAction, null)
    }
    // As actionDirtyCheck; the box's Cancel button also runs `actionForCancel`. Closing the box
    // through its title bar runs neither.
    function actionDirtyCheckWithCancel(deferAction, actionForCancel) {
        if (!hasDirty) {
            core.run(deferAction)
            return false
        }
        var box = core.box()
        if (!box) {
            core.run(deferAction)
            return false
        }
        core.pendingAction = deferAction
        core.pendingCancel = actionForCancel
        // a page its host handed no window asks over the main window
        box.hostWindow = root.hostWindow || (typeof keslWin !== "undefined" ? keslWin : null)
        box.open()
        return true
    }

    QtObject {
        id: core
        property var msgBox: null
        property var pendingAction: null
        property var pendingCancel: null

        function run(f) {
            if (typeof f === "function")
                f()
        }
        function box() {
            if (!msgBox)
                msgBox = boxComponent.createObject(root)
            return msgBox
        }
        // The box hides itself before these run; each path forgets both actions, then runs its own.
        // The title bar's close runs neither (the next question replaces them).
        function take(action) {
            pendingAction = null
            pendingCancel = null
            run(action)
        }
    }

    Component {
        id: boxComponent
        MessageBox {
            objectName: root.warningMsgBoxObjName
            messageTxtInfo.text: qsTr("Abort this setup?")
            actionBtnInfo.text: qsTr("Abort")
            cancelBtnInfo.text: qsTr("Cancel")
            onBtnActionClicked: core.take(core.pendingAction)
            onBtnCancelClicked: core.take(core.pendingCancel)
        }
    }

    Component.onDestruction: {
        if (core.msgBox)
            core.msgBox.destroy()
    }
}
