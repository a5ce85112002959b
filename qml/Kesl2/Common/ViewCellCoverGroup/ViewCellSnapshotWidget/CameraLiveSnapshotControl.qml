import QtQuick 2.15
import KExtension.ExportTool 1.0
import "../../../js/Common.js" as Common
import "../../.."
import "../.."

// The live picture of a camera saved at the largest frame size of its first stream, fetched from
// the server (the cell shows a scaled stream). Without a frame-size list the tile saves its own
// frame. A fisheye camera's picture is drawn through the fisheye capture in the cell's layout.
// Answers only through viewCell.snapshotSaved(success, path), and only for the newest request.
Item {
    id: root

    property Item viewCell: null
    property Item fisheyeCover: null
    property alias exportTool: tool

    readonly property string firstStreamUID: "uid_s0_frame_size"
    readonly property string uidTimestampSeperator: "::"

    property string exportPath: ""
    property string exportFileName: ""
    property string snapshotFormat: ""
    property string snapshotID: ""
    property string returnedCurrentSnapshotID: ""
    readonly property bool isNewestSnapshot: snapshotID !== "" && snapshotID === returnedCurrentSnapshotID

    visible: false

    function saveSnapshot(exportPath, exportFileName, snapshotFormat) {
        root.exportPath = exportPath
        root.exportFileName = exportFileName
        root.snapshotFormat = snapshotFormat
        if (!root.viewCell)
            return
        if (!deviceLoader.item) {
            core.ownFrame()
            return
        }
        deviceLoader.item.load(root.viewCell.camId, Common.getRelayPath(root.viewCell.nodeID), [root.firstStreamUID])
    }

    ExportTool { id: tool; visible: false }

    QtObject {
        id: core

        function report(success, path) {
            if (root.viewCell)
                root.viewCell.snapshotSaved(success, path)
        }
        function ownFrame() {
            root.viewCell.saveSnapshot(root.exportPath, root.exportFileName, root.snapshotFormat, 100)
        }
        function uidOf(id) {
            var s = String(id)
            var i = s.indexOf(root.uidTimestampSeperator)
            return i < 0 ? s : s.substring(0, i)
        }
        function onLoaded() {
            var loader = deviceLoader.item
            var set = loader && loader.__uiSet ? loader.__uiSet[root.firstStreamUID] : undefined
            var opts = set && Array.isArray(set.opts) ? set.opts : []
            if (loader.state !== loader.success || opts.length === 0) {
                ownFrame()
                return
            }
            var size = String(opts.pop()).split("x")
            var id = root.viewCell.uid + root.uidTimestampSeperator + String(Date.now())
            root.snapshotID = id
            snapshots.getLiveSnapshot(id, root.viewCell.camId, Common.getRelayPath(root.viewCell.nodeID),
                                      Qt.size(Number(size[0]) || 0, Number(size[1]) || 0), 0)
        }
        // The catcher (or the fisheye picture) is grabbed and written; an older request's result
        // is written but not reported.
        function save(item, id) {
            var started = item.grabToImage(function (result) {
                var newest = root.isNewestSnapshot && id === root.snapshotID
                var ok = tool.mkpath(root.exportPath)
                var file = ok ? tool.availableFileName(root.exportPath + "/" + root.exportFileName, root.snapshotFormat) : ""
                ok = file !== "" && result.saveToFile(file)
                if (newest)
                    report(ok, ok ? file : "")
            })
            if (!started && root.isNewestSnapshot)
                report(false, "")
        }
    }

    SnapshotCtrl {
        id: snapshots
        snapshotUniquePrefix: "cameraLiveSnapshot"
        onSnapshotResp: {
            if (!root.viewCell || core.uidOf(snapshotID) !== core.uidOf(root.snapshotID))
                return
            root.returnedCurrentSnapshotID = snapshotID
            if (imgSource === "") {
                core.report(false, "")
                return
            }
            if (root.viewCell.isFisheye) {
                fisheyeHolder.source = imgSource
            } else {
                catcher.source = ""
                catcher.source = imgSource
            }
        }
    }

    Loader {
        id: deviceLoader
        source: Qt.resolvedUrl("../../../../QMLPlugins/Senvarro/QML/CameraManagement/DevicePackLoaderWithoutRunTime.qml")
    }
    Connections {
        target: deviceLoader.item
        ignoreUnknownSignals: true
        function onDataLoaded() { core.onLoaded() }
    }

    Image {
        id: catcher
        objectName: "liveSnapshotCatcher"
        visible: false
        cache: false
        asynchronous: false
        onStatusChanged: {
            if (status === Image.Ready)
                core.save(catcher, root.returnedCurrentSnapshotID)
            else if (status === Image.Error)
                core.report(false, "")
        }
    }

    // A fisheye camera's picture, the source of the fisheye capture.
    Item {
        id: fisheyeHolderItem
        readonly property size resolution: Qt.size(width, height)
        width: fisheyeHolder.implicitWidth
        height: fisheyeHolder.implicitHeight
        visible: false
        Image {
            id: fisheyeHolder
            cache: false
            asynchronous: false
            onStatusChanged: {
                if (status === Image.Ready)
                    fisheyeCapture.saveSnapshot(root.exportPath, root.exportFileName, root.snapshotFormat)
                else if (status === Image.Error)
                    core.report(false, "")
            }
        }
    }
    FisheyeSnapshotControl {
        id: fisheyeCapture
        viewCell: root.viewCell
        exportTool: tool
        fisheyeCover: root.fisheyeCover
        sourceItem: fisheyeHolderItem
    }
}
