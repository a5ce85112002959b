import QtQuick 2.15
import "../../../Common/DialogBox"
import "../../../js/SequenceName.js" as SequenceName

// Saving the current view as a new view or over a saved one. The tab hands the current view's
// information when the user confirms (currentViewInfo()).
Item {
    id: root

    property var viewManagerPlugin: typeof ViewManagerPlugin !== "undefined" ? ViewManagerPlugin : null
    property var viewModel: null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property var currentViewInfo: function () { return ({}) }
    property int slideDuration: -1
    readonly property var saveDialog: saveLoader.item
    readonly property var replaceDialog: replaceLoader.item

    // The existing views' names (role 258 of the view model).
    function viewNames() {
        var m = viewModel
        var out = []
        if (!m || typeof m.rowCount !== "function")
            return out
        for (var i = 0; i < m.rowCount(); ++i)
            out.push(String(m.data(m.index(i, 0), 258)))
        return out
    }
    function openSave() {
        saveLoader.active = true
        var d = saveLoader.item
        d.viewName = SequenceName.generate(viewNames(), "View")
        d.open()
    }
    function openReplace(appliedViewId) {
        replaceLoader.active = true
        var d = replaceLoader.item
        d.sourceModel = viewModel
        d.init(appliedViewId === undefined ? "" : appliedViewId)
        d.open()
    }

    Loader {
        id: saveLoader
        active: false
        sourceComponent: ViewSaveDialogBox {
            hostWindow: root.hostWindow
            Component.onCompleted: if (root.slideDuration >= 0) slideDuration = root.slideDuration
            onBtnAddClicked: {
                if (root.viewManagerPlugin)
                    root.viewManagerPlugin.addView(viewName, root.currentViewInfo())
            }
            onBtnCancelClicked: visible = false
        }
    }
    Loader {
        id: replaceLoader
        active: false
        sourceComponent: ViewReplacementDialogBox {
            hostWindow: root.hostWindow
            Component.onCompleted: if (root.slideDuration >= 0) slideDuration = root.slideDuration
            onBtnReplaceClicked: {
                if (root.viewManagerPlugin)
                    root.viewManagerPlugin.updateView(replaceViewId, root.currentViewInfo())
                visible = false
            }
            onBtnCancelClicked: visible = false
        }
    }
    Connections {
        target: root.viewManagerPlugin
        ignoreUnknownSignals: true
        function onAddViewResp(success, errorCode) {
            var d = saveLoader.item
            if (!d || !d.visible)
                return
            if (success)
                d.visible = false
            else
                d.showWarning(errorCode)
        }
    }
}
