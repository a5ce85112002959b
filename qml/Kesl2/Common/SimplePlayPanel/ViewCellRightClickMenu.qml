import QtQuick 2.15
import "../RightClickMenu"
import "../../KorvQuick/KvViewCell"
import "../../VideoPanel"
import "../../VideoPanel/LayoutMenu"

// The menu of the clip player's cell: digital zoom, bookmark, snapshot and, for a camera bound to a
// point-of-sale machine, the transaction details. Each entry shows its key sequence. It opens at
// the click and is moved to stay inside the cell.
//   menu.setup(cell, mouse)   // false when the cell is connecting: nothing opens
RightClickMenu {
    id: root
    objectName: "viewCellRightClickMenu"

    property var cell: null

    signal digitalZoom()
    signal bookmark()
    signal snapshot()
    // an entry was chosen and the menu closed
    signal chosen()

    readonly property MenuOption zoomOpt: MenuOption {
        text: qsTr("Digital zoom"); hintText: Hotkey.digitalZoom; hasCheckBox: true
        action: function () { root.digitalZoom() }
    }
    readonly property MenuOption bookmarkOpt: MenuOption {
        text: qsTr("Bookmark"); hintText: Hotkey.bookmark
        action: function () { root.bookmark() }
    }
    readonly property MenuOption snapshotOpt: MenuOption {
        text: qsTr("Snapshot"); hintText: Hotkey.snapshot
        action: function () { root.snapshot() }
    }
    readonly property MenuOption posOpt: MenuOption {
        text: qsTr("Show transaction details"); hasCheckBox: true; toggled: true
        action: function (checked) { if (root.cell) root.cell.showPOSTransactions = checked }
    }

    menuModel: [zoomOpt, bookmarkOpt, snapshotOpt, posOpt]

    // Whether a point-of-sale machine of the main panel's list is bound to the camera.
    function isPosCamera(nodeID) {
        var model = typeof kesl2MainPanel !== "undefined" && kesl2MainPanel ? kesl2MainPanel.mdPosInfo : null
        if (!model || typeof model.FindItemValue !== "function" || !nodeID)
            return false
        for (var r = 0, n = model.rowCount(); r < n; ++r) {
            if (model.FindItemValue(r, "cameraIdRole") === nodeID)
                return true
        }
        return false
    }

    // Sets the entries from the cell and opens at the click (cell coordinates), kept inside the cell
    // and shown in the menu's parent; nothing opens on a connecting cell.
    function setup(viewCell, mouse) {
        cell = viewCell || null
        if (!cell || cell.playState === KvViewCellPlayState.connecting)
            return false
        zoomOpt.show = !!cell.digitalZoomAvailable
        zoomOpt.enabled = !!cell.digitalZoomAvailable
        zoomOpt.checked = !!cell.digitalZoomLaunched
        bookmarkOpt.enabled = !!cell.bookmarkAvailable
        snapshotOpt.enabled = !!cell.snapshotAvailable
        posOpt.show = isPosCamera(cell.nodeID)
        posOpt.enabled = !!cell.hasRecording
        posOpt.checked = posOpt.enabled && !!cell.showPOSTransactions
        refresh()
        autoResetWidthHeight()
        var host = parent ? parent : cell
        var p = cell.mapToItem(host, mouse.x, mouse.y)
        var corner = cell.mapToItem(host, 0, 0)
        x = Math.max(corner.x, Math.min(p.x, corner.x + cell.width - width))
        y = Math.max(corner.y, Math.min(p.y, corner.y + cell.height - height))
        z = 1000
        open()
        return true
    }

    onOptionSelected: {
        var option = menuModel[index]
        if (option && typeof option.action === "function")
            option.action(checked)
        close()
        chosen()
    }
}
