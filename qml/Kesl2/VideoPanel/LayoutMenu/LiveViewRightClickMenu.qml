import QtQuick 2.15
import "../../KorvQuick/KvViewCell"
import "../../Common/ViewCell/LayoutViewCellWidgets/Placeholders/DataBinding.js" as DataBinding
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

    signal digialZoom()
    signal snapshot()
    signal posHighlight(var posHighlightList)
    signal removeCam()
    signal removeAllCam()
    signal saveAsLayoutTemplate()
    signal saveCurrentView()
    signal replaceCurrentView()
    signal openResolutionMenu(var pos)
    signal openDisplayInformationMenu(var pos)
    signal openDataBrennixOptions(var position)
    signal openAudioControlPanel()

    menuModel: [
        MenuOption {
            id: zoomOpt
            text: qsTr("Digital zoom"); hintText: Hotkey.digitalZoom; hasCheckBox: true
            action: function () { root.digialZoom() }
        },
        MenuOption {
            id: snapshotOpt
            text: qsTr("Snapshot"); hintText: Hotkey.snapshot
            action: function () { root.snapshot() }
        },
        MenuOption {
            id: streamOpt
            text: qsTr("Viewing quality"); hintText: qsTr("Auto"); hasSubMenu: true
            hover: function (pos) { if (streamOpt.enabled) root.openResolutionMenu(pos) }
        },
        MenuOption {
            id: displayOpt
            text: qsTr("Display information"); hasSubMenu: true
            hover: function (pos) { root.openDisplayInformationMenu(pos) }
        },
        MenuOption {
            id: dataOpt
            text: qsTr("Data brennix"); hasSubMenu: true
            hover: function (pos) { root.openDataBrennixOptions(pos) }
        },
        MenuOption {
            id: broadcastOpt
            text: qsTr("Broadcast")
            action: function () { root.openAudioControlPanel() }
        },
        MenuOption { id: firstLine; isSeparationLine: true },
        MenuOption {
            id: addLayoutOpt
            text: qsTr("Add a layout")
            action: function () { root.saveAsLayoutTemplate() }
        },
        MenuOption {
            id: addViewOpt
            text: qsTr("Add a view")
            action: function () { root.saveCurrentView() }
        },
        MenuOption {
            id: replaceViewOpt
            text: qsTr("Replace view")
            action: function () { root.replaceCurrentView() }
        },
        MenuOption { id: secondLine; isSeparationLine: true },
        MenuOption {
            id: posOpt
            text: qsTr("Show transaction details"); hasCheckBox: true; toggled: true
            action: function (checked) { if (root.cellBase) root.cellBase.showPOSTransactions = checked }
        },
        MenuOption {
            id: highlightOpt
            text: qsTr("Highlight transaction details")
            action: function () { root.posHighlight(root.posListOnCell) }
        },
        MenuOption { id: thirdLine; isSeparationLine: true },
        MenuOption {
            id: removeOpt
            text: qsTr("Remove"); hintText: qsTr("Delete")
            action: function () { root.removeCam() }
        },
        MenuOption {
            id: removeAllOpt
            text: qsTr("Remove all")
            action: function () { root.removeAllCam() }
        }
    ]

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

        zoomOpt.show = filled && !fisheye && !isEMapCell
        zoomOpt.enabled = !!cell && cell.digitalZoomAvailable
        zoomOpt.checked = !!cell && cell.digitalZoomLaunched
        snapshotOpt.show = filled && !isEMapCell
        snapshotOpt.enabled = !!cell && cell.snapshotAvailable
        streamOpt.show = filled && playing && !isEMapCell
        displayOpt.show = !isEMapCell
        dataOpt.show = DataBinding.isBindingCamera(dataIntegratorPlugin, cellNodeId)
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
        zoomOpt.show = filled && !fisheye
        zoomOpt.enabled = !!cellBase && cellBase.digitalZoomAvailable
        zoomOpt.checked = !!cellBase && cellBase.digitalZoomLaunched
        snapshotOpt.show = filled
        snapshotOpt.enabled = !!cellBase && cellBase.snapshotAvailable
        streamOpt.show = filled && playing
        refresh()
        return anyEntryShown()
    }
}
