import QtQuick 2.15
import KExtension.ExportTool 1.0
import "../../../KorvQuick/KvViewCell"

// The corrected picture of a stereo camera (one eye's view of its side-by-side video) saved into a
// file: the stereo effect draws from the tile's video output at the stream's size, is grabbed and
// written. Active only from saveSnapshot to its report through viewCell.snapshotSaved(success,
// path); a request while one runs is ignored.
Loader {
    id: root

    property Item viewCell: null
    property var exportTool: ownTool

    // the corrected view's size (one eye of the side-by-side picture), else the stream's
    readonly property size _size: item && item.outputSize.width > 0 ? item.outputSize
                                  : viewCell && viewCell.resolution.width > 0 ? viewCell.resolution : Qt.size(640, 240)
    width: _size.width
    height: _size.height
    visible: false
    active: false

    function saveSnapshot(exportPath, exportFileName, snapshotFormat) {
        if (root.active)
            return
        core.path = exportPath
        core.name = exportFileName
        core.format = snapshotFormat
        root.active = true
    }

    onLoaded: {
        item.srcItem = root.viewCell ? root.viewCell.videoOutput : null
        // the effect draws once before it is grabbed
        grabLater.restart()
    }

    ExportTool { id: ownTool; visible: false }

    Timer {
        id: grabLater
        interval: 0
        onTriggered: if (root.active) core.grab(root)
    }

    SnapshotFileWriter {
        id: core
        capture: root
        viewCell: root.viewCell
        exportTool: root.exportTool
    }

    sourceComponent: BeautyFistShaderEffect {
        hideSource: false
        resolution: root.viewCell ? root.viewCell.resolution : Qt.size(0, 0)
        stereoCameraInfo: root.viewCell ? root.viewCell.stereoCameraInfo : undefined
    }
}
