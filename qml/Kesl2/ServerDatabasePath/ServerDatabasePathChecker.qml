import QtQuick 2.15

// Opens the database-path dialog when the server reports that its database folder cannot be
// used; one dialog at a time. "Close application" in the dialog signs the user out.
Item {
    id: root

    // the main panel signs out without asking
    signal closeApplication()

    readonly property var dialog: dialogLoader.item

    // The server repeats its report while the folder stays lost: a dialog that shows already stays
    // where the user has it (moved, the chooser open, a path typed), only raised.
    function openDialog() {
        dialogLoader.active = true
        if (dialogLoader.item && dialogLoader.item.visible)
            dialogLoader.item.raise()
        else if (dialogLoader.item)
            dialogLoader.item.open()
    }

    function _unloadClosed() {
        if (dialogLoader.item && !dialogLoader.item.visible)
            dialogLoader.active = false
    }

    // the main panel disables its guards while signed out
    Connections {
        target: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
        enabled: root.enabled
        ignoreUnknownSignals: true
        function onDatabasePathNotExist() {
            root.openDialog()
        }
    }

    Loader {
        id: dialogLoader
        active: false
        sourceComponent: DatabaseSettingDialog {
            onCloseApplication: root.closeApplication()
            // the dialog is made again the next time it is needed
            onVisibleChanged: if (!visible) Qt.callLater(root._unloadClosed)
        }
    }
}
