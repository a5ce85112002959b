import QtQuick 2.15
import "../../KorvQuick/KvViewCell"
import ".."
import "."

// The live menu of a video-wall client: only what acts on the picture itself.
LayoutMenuBase {
    id: root
    objectName: "matrixLiveViewRightClickMenu"

    property bool posMachineBinding: false

    signal digialZoom()
    signal snapshot()
    signal openResolutionMenu(var pos)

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
        }
    ]

    function setup(position, cell, emptyLayout, noView, posBinding) {
        baseSetup(cell, emptyLayout, noView)
        posMachineBinding = !!posBinding
        if (update())
            showOptMenu(position)
    }

    function setResolutionHint(text) { streamOpt.hintText = text }
    function disableResolutionOption() {
        streamOpt.enabled = false
        streamOpt.hasSubMenu = false
        refresh()
    }

    // Whether any entry is shown.
    function update() {
        var cell = cellBase
        var filled = !emptyCell
        zoomOpt.show = filled && !(cell && cell.isFisheye)
        zoomOpt.enabled = !!cell && cell.digitalZoomAvailable
        zoomOpt.checked = !!cell && cell.digitalZoomLaunched
        snapshotOpt.show = filled
        snapshotOpt.enabled = !!cell && cell.snapshotAvailable
        streamOpt.show = filled && !!cell && cell.playState === KvViewCellPlayState.playing
        refresh()
        return zoomOpt.show || snapshotOpt.show || streamOpt.show
    }
}
