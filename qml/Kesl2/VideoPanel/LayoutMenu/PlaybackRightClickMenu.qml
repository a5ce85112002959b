import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "."

// The menu of a cell in playback (from the server or from a local database). Bookmarks,
// synchronised play, layouts and removal belong to server playback in the client. A video-wall
// client's menu keeps only the picture, bookmark and synchronised-play entries.
LayoutMenuBase {
    id: root
    objectName: "playbackRightClickMenu"

    property bool posMachineBinding: false
    property bool videoWallClient: false
    // The cell's playback time when the menu was set up: what synchronised play starts from.
    property var syncTimestamp: 0

    signal bookmark()
    signal syncPlayback(var timestamp)
    signal asyncPlayback()

    readonly property MenuOption bookmarkOpt: MenuOption {
        text: qsTr("Bookmark"); hintText: Hotkey.bookmark
        action: function () { root.bookmark() }
    }
    readonly property MenuOption syncOpt: MenuOption {
        text: qsTr("Synchronized play"); hintText: Hotkey.syncPlay
        action: function () { root.syncPlayback(root.syncTimestamp) }
    }
    readonly property MenuOption asyncOpt: MenuOption {
        text: qsTr("Stop synchronized play")
        action: function () { root.asyncPlayback() }
    }
    readonly property MenuOption firstLine: MenuOption { isSeparationLine: true }
    readonly property MenuOption secondLine: MenuOption { isSeparationLine: true }
    readonly property MenuOption thirdLine: MenuOption { isSeparationLine: true }

    menuModel: [zoomOpt, snapshotOpt, bookmarkOpt, syncOpt, asyncOpt, displayOpt, firstLine, addLayoutOpt, addViewOpt,
                replaceViewOpt, secondLine, posOpt, thirdLine, removeOpt, removeAllOpt]

    function setup(position, cell, emptyLayout, noView, posBinding, localDB) {
        baseSetup(cell, emptyLayout, noView)
        posMachineBinding = !!posBinding
        fromLocalDB = !!localDB
        if (!videoWallClient && standalone && emptyCell)
            return
        // A menu without entries does not open.
        if (update())
            showOptMenu(position)
    }

    // The panel's logic calls these on whichever menu is open; playback has no stream entry, so there
    // is no hint to set and no entry to disable.
    function setResolutionHint(text) {}
    function disableResolutionOption() {}

    // Decides the entries; whether any is shown.
    function update() {
        var cell = cellBase
        var filled = !emptyCell
        var serverPlayback = !standalone && !fromLocalDB
        var synchronised = !!cell && cell.isSync
        var recordingOptions = !!(Preferences.settings.configuration && Preferences.settings.configuration.recordingOptions)
        var mayChange = !cellOnMap && !isRedundantServer && userPermission.hasViewSettings
        syncTimestamp = cell ? cell.playbackTime : 0

        setPictureEntries(filled && !(cell && cell.isFisheye), filled)
        bookmarkOpt.show = serverPlayback && filled && isKesl2Device && !isRedundantServer && recordingOptions
        bookmarkOpt.enabled = !!cell && cell.bookmarkAvailable
        syncOpt.show = serverPlayback && filled && !synchronised && !cellOnMap
        syncOpt.text = playbackSyncText(syncTimestamp)
        asyncOpt.show = serverPlayback && filled && synchronised && !cellOnMap
        addLayoutOpt.show = !standalone && !cellOnMap && !isRedundantServer
        addViewOpt.show = mayChange
        replaceViewOpt.show = mayChange && !isEmptyView && enableRemoveAll
        replaceViewOpt.enabled = enableRemoveAll
        firstLine.show = (zoomOpt.show || snapshotOpt.show || bookmarkOpt.show || syncOpt.show || asyncOpt.show)
                         && (addLayoutOpt.show || addViewOpt.show || replaceViewOpt.show) && !standalone

        posOpt.show = posMachineBinding
        posOpt.enabled = !!cell && cell.hasRecording
        posOpt.checked = posOpt.enabled && !!cell && cell.showPOSTransactions
        secondLine.show = posOpt.show

        removeOpt.show = !standalone && filled && !cellOnMap
        removeAllOpt.show = !standalone && !cellOnMap
        removeAllOpt.enabled = enableRemoveAll
        thirdLine.show = removeOpt.show || removeAllOpt.show
        if (videoWallClient) {
            // A video-wall client plays from its server only, and bookmarks without the recording-options preference.
            showOnly([zoomOpt, snapshotOpt, bookmarkOpt, syncOpt, asyncOpt])
            bookmarkOpt.show = !fromLocalDB && filled && isKesl2Device && !isRedundantServer
            syncOpt.show = !fromLocalDB && filled && !synchronised && !cellOnMap
            asyncOpt.show = !fromLocalDB && filled && synchronised && !cellOnMap
        }
        refresh()
        return anyEntryShown()
    }
}
