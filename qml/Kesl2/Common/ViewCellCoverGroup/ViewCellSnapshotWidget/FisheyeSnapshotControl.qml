import QtQuick 2.15
import KExtension.ExportTool 1.0
import "../ViewCellFisheyeWidget"

// The dewarped picture of a fisheye cell, in the layout the cell shows, saved into a file: a second
// fisheye cover in snapshot mode draws from sourceItem, is grabbed and written. Active only from
// saveSnapshot to its report through viewCell.snapshotSaved(success, path); a request while one
// runs is ignored.
Loader {
    id: root

    property Item viewCell: null
    property var exportTool: ownTool
    property Item fisheyeCover: null
    property Item sourceItem: null

    readonly property size _resolution: viewCell ? viewCell.resolution : Qt.size(0, 0)
    readonly property real _side: viewCell ? Math.max(viewCell.width, viewCell.height) : 0

    width: viewCell && _side > 0 ? Math.max(1, Math.round(_resolution.width * viewCell.width / _side)) : 640
    height: viewCell && _side > 0 ? Math.max(1, Math.round(_resolution.height * viewCell.height / _side)) : 240
    visible: false
    active: false

    function saveSnapshot(exportPath, exportFileName, snapshotFormat) {
        if (root.active)
            return
        var info = root.fisheyeCover && typeof root.fisheyeCover.getFisheyeLayoutInfo === "function"
                ? root.fisheyeCover.getFisheyeLayoutInfo() : {}
        core.path = exportPath
        core.name = exportFileName
        core.format = snapshotFormat
        root.active = true
        if (root.item)
            root.item.setLayoutInfo(info)
        core.grab(root)
    }

    ExportTool { id: ownTool; visible: false }

    SnapshotFileWriter {
        id: core
        capture: root
        viewCell: root.viewCell
        exportTool: root.exportTool
    }

    sourceComponent: ViewCellFisheyeCover {
        isSnapshot: true
        srcItem: root.sourceItem
        resolution: root.viewCell ? root.viewCell.resolution : Qt.size(0, 0)
        fisheyeInfo: root.viewCell ? root.viewCell.fisheyeInfo : undefined
    }
}
