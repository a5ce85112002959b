pragma Singleton
import QtQuick 2.15

// The one selected cell of the whole application: its index and the layout panel that owns it.
// Every layout panel listens and keeps its selection only while it is the owner.
QtObject {
    property var currentOwnerLayoutPanel: undefined

    signal selectionChanged(var index, var ownerLayoutPanel)

    function select(index, layoutPanel) {
        currentOwnerLayoutPanel = layoutPanel
        selectionChanged(index, layoutPanel)
    }

    // Only the owner (or a caller naming no panel) clears the selection.
    function unselect(layoutPanel) {
        if (layoutPanel !== undefined && layoutPanel !== null && layoutPanel !== currentOwnerLayoutPanel)
            return
        currentOwnerLayoutPanel = undefined
        selectionChanged(-1, undefined)
    }
}
