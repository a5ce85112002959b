import QtQuick 2.15
import "../../KorvQuick/KvViewCell"
import "../../Common/DataIntegrator"
import ".."
import "."

// The menu of a live cell. Entries follow what the cell shows and plays, the layout, the server
// and the user's rights; the two separators stand only between groups that both have entries. A
// video-wall client's menu keeps only what acts on the picture (digital zoom, snapshot, streams).
LayoutMenuBase {
    id: root
    objectName: "liveViewRightClickMenu"

    property bool posMachineBinding: false
    property bool videoWallClient: false
    readonly property var dataIntegratorPlugin: typeof DataIntegratorPlugin !== "undefined" ? DataIntegratorPlugin : null

    signal posHighlight(var posHighlightList)
    signal openResolutionMenu(var pos)
    signal openDataBrennixOptions(var position)
    signal openAudioControlPanel()

    readonly property MenuOption streamOpt: MenuOption {
        text: qsTr("Viewing quality"); hintText: qsTr("Auto"); hasSubMenu: true
        hover: function (pos) { if (streamOpt.enabled) root.openResolutionMenu(pos) }
    }
    readonly property MenuOption dataOpt: MenuOption {
        text: qsTr("Data brennix"); hasSubMenu: true
        hover: function (pos) { root.openDataBrennixOptions(pos) }
    }
    readonly property MenuOption broadcastOpt: MenuOption {
        text: qsTr("Broadcast")
        action: function () { root.openAudioControlPanel() }
    }
    readonly property MenuOption firstLine: MenuOption { isSeparationLine: true }
    readonly property MenuOption secondLine: MenuOption { isSeparationLine: true }
    readonly property MenuOption highlightOpt: MenuOption {
        text: qsTr("Highlight transaction details")
        action: function () { root.posHighlight(root.posListOnCell) }
    }
    readonly property MenuOption thirdLine: MenuOption { isSeparationLine: true }

    menuModel: [zoomOpt, snapshotOpt, streamOpt, displayOpt, dataOpt, broadcastOpt, firstLine, addLayoutOpt,
                addViewOpt, replaceViewOpt, secondLine, posOpt, highlightOpt, thirdLine, removeOpt, removeAllOpt]

    function setup(position, cell, emptyLayout, noView, posBinding) {
        baseSetup(cell, emptyLayout, noView)
        posMachineBinding = !!posBinding
        if (!videoWallClient && standalone && emptyCell)
            return
        // A menu without entries does not open.
        if (update())
            showOptMenu(position)
    }

    // Stream choice is off until the panel knows the camera's streams.
    function setResolutionHint(text) { streamOpt.hintText = text }
    function disableResolutionOption() {
        streamOpt.enabled = false
        streamOpt.hasSubMenu = false
        refresh()
    }

    // Decides the entries; whether any is shown.
    function update() {
        var cell = cellBase
        var filled = !emptyCell
        var playing = !!cell && cell.playState === KvViewCellPlayState.playing
        var fisheye = !!cell && cell.isFisheye
        if (videoWallClient)
            return updateVideoWall(filled, playing, fisheye)
        var onMap = cellOnMap
        var layoutChanges = !onMap && !isRedundantServer
        var viewChanges = layoutChanges && enableRemoveAll && userPermission.hasViewSettings

        setPictureEntries(filled && !fisheye && !isEMapCell, filled && !isEMapCell)
        streamOpt.show = filled && playing && !isEMapCell
        displayOpt.show = !isEMapCell
        dataOpt.show = DataIntegratorUtility.isBindingCamera(cellNodeId, dataIntegratorPlugin)
                       && userPermission.hasDataBrennixOperation
        broadcastOpt.show = filled && playing && userPermission.hasTwoWayAudioOperation
        broadcastOpt.enabled = hasTalkSupport
        addLayoutOpt.show = layoutChanges
        addViewOpt.show = viewChanges
        addViewOpt.enabled = enableRemoveAll
        replaceViewOpt.show = viewChanges && !isEmptyView
        replaceViewOpt.enabled = enableRemoveAll
        firstLine.show = (zoomOpt.show || snapshotOpt.show || streamOpt.show || broadcastOpt.show)
                         && (addLayoutOpt.show || addViewOpt.show || replaceViewOpt.show)

        posListOnCell = getPosList(cellNodeId)
        posOpt.show = posMachineBinding
        // Unchecked while disabled, else the cell's own choice (a new camera starts with it on).
        posOpt.checked = posOpt.enabled && !!cell && cell.showPOSTransactions
        highlightOpt.show = posListOnCell.length > 0
        secondLine.show = posOpt.show || highlightOpt.show

        removeOpt.show = (filled && !onMap) || isEMapCell
        removeAllOpt.show = !onMap
        removeAllOpt.enabled = enableRemoveAll
        thirdLine.show = removeOpt.show || removeAllOpt.show
        refresh()
        return anyEntryShown()
    }

    function updateVideoWall(filled, playing, fisheye) {
        showOnly([])
        setPictureEntries(filled && !fisheye, filled)
        streamOpt.show = filled && playing
        refresh()
        return anyEntryShown()
    }
}
