import QtQuick 2.15
import QtQml 2.15
import "../../Common"
import "."

// Loads the cell menu that fits the cell (live or playback, client or video wall) and repeats
// what it asks for. The menu opens over the main window with the focus, closes when the focus goes
// elsewhere, and is unloaded once closed.
Loader {
    id: root

    property string nodeID: ""
    property point pos: Qt.point(0, 0)
    property var cell: null
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property bool isLayoutCellAllEmpty: true
    property bool isEmptyView: true
    // The camera is bound to a point-of-sale machine.
    property bool posMachineBinding: false
    property bool cellOnMap: false

    signal digialZoom()
    signal snapshot()
    signal bookmark()
    signal posHighlight(var posHighlightList)
    signal syncPlayback(var timestamp)
    signal asyncPlayback()
    signal removeCam()
    signal removeAllCam()
    signal saveAsLayoutTemplate()
    signal saveCurrentView()
    signal replaceCurrentView()
    signal openResolutionMenu(var pos)
    signal closeResolutionMenu()
    signal openDisplayInformationMenu(var pos)
    signal openDataBrennixOptions(var position)
    signal openAudioControlPanel()

    active: false

    function openLiveMenu() {
        load(ApplicationInfo.isMatrixClient ? "MatrixLiveViewRightClickMenu.qml" : "LiveViewRightClickMenu.qml")
        if (item)
            item.setup(pos, cell, isLayoutCellAllEmpty, isEmptyView, posMachineBinding)
        core.dropIfClosed()
    }

    function openPlaybackMenu(fromLocalDB) {
        load(ApplicationInfo.isMatrixClient ? "MatrixPlaybackRightClickMenu.qml" : "PlaybackRightClickMenu.qml")
        if (item)
            item.setup(pos, cell, isLayoutCellAllEmpty, isEmptyView, posMachineBinding, fromLocalDB)
        core.dropIfClosed()
    }

    function getPosition() { return item ? Qt.point(item.x, item.y) : Qt.point(0, 0) }

    function setResolutionHint(text) {
        if (item && typeof item.setResolutionHint === "function")
            item.setResolutionHint(text)
    }

    function disableResolutionOption() {
        if (item && typeof item.disableResolutionOption === "function")
            item.disableResolutionOption()
    }

    function close() {
        source = ""
        active = false
    }

    function load(file) {
        close()
        setSource(file, { cellNodeId: nodeID })
        active = true
    }

    QtObject {
        id: core
        // A menu that decided not to open is not kept.
        function dropIfClosed() {
            if (root.item && !root.item.visible)
                root.close()
        }
    }

    Binding {
        target: root.item; property: "hostWindow"; value: root.hostWindow
        when: !!root.item; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: root.item; property: "cellOnMap"; value: root.cellOnMap
        when: !!root.item; restoreMode: Binding.RestoreNone
    }

    Connections {
        target: root.item
        ignoreUnknownSignals: true
        function onDigialZoom() { root.digialZoom() }
        function onSnapshot() { root.snapshot() }
        function onBookmark() { root.bookmark() }
        function onPosHighlight(posHighlightList) { root.posHighlight(posHighlightList) }
        function onSyncPlayback(timestamp) { root.syncPlayback(timestamp) }
        function onAsyncPlayback() { root.asyncPlayback() }
        function onRemoveCam() { root.removeCam() }
        function onRemoveAllCam() { root.removeAllCam() }
        function onSaveAsLayoutTemplate() { root.saveAsLayoutTemplate() }
        function onSaveCurrentView() { root.saveCurrentView() }
        function onReplaceCurrentView() { root.replaceCurrentView() }
        function onOpenResolutionMenu(pos) { root.openResolutionMenu(pos) }
        function onOpenDisplayInformationMenu(pos) { root.openDisplayInformationMenu(pos) }
        function onOpenDataBrennixOptions(position) { root.openDataBrennixOptions(position) }
        function onOpenAudioControlPanel() { root.openAudioControlPanel() }
        function onCloseSubMenus() { root.closeResolutionMenu() }
        // Unloaded on a later turn: the menu is still inside its own handler.
        function onCloseMenu() { Qt.callLater(root.close) }
    }
}
