import QtQuick 2.15
import KExtension.ExportTool 1.0
import "../../js/Logger.js" as Logger
import "../../js/SrvDateCtrl.js" as SrvDateCtrl
import "../../js/LocalFileUrl.js" as LocalFileUrl
import "../ViewCellCoverGroup/ViewCellSnapshotWidget"
import ".."

// Saves the picture a layout cell shows into the export folder, the right way for the camera:
// a live plain-RTSP camera and plain playback through the tile itself, other live cameras through
// the live capture (the server's full-size picture), playback of stereo and fisheye cameras through
// captures that draw the corrected picture. The result comes back as a notification and a
// thumbnail (shortcut, menu), or as the thumbnail alone (the cell's button).
//   SnapshotHandler { viewCell: tile; fisheyeCover: effects
//                     onShowThumbnail: widgets.showThumbnail(targetNameUrl) }
Item {
    id: root

    property Item viewCell: null
    property Item fisheyeCover: null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    readonly property string targetPath: clientSettings ? String(clientSettings.exportPath) : ""
    readonly property string format: clientSettings ? String(clientSettings.snapshotFormat) : "JPG"
    property bool withNotification: true
    // The moment of a live picture, milliseconds since the epoch.
    property var currentTime: function () { return Date.now() }

    signal showThumbnail(string targetNameUrl)
    signal showFailedThumbnail()
    signal showSuccessNotification()
    signal showFailedNotification()

    visible: false

    function saveSnapshotAndShowResultWithNotification() {
        withNotification = true
        core.capture()
    }
    function saveSnapshotAndShowResultWithThumbnail() {
        withNotification = false
        core.capture()
    }

    // Camera names come from the server: separators, the characters a file name may not hold and
    // control characters become "_", leading dots go, so the file stays in the export folder.
    function safeBaseName(name) {
        var s = (name === undefined || name === null ? "" : String(name))
        s = s.replace(/[\\\/:*?"<>|\u0000-\u001f\u007f]/g, "_").replace(/^\.+/, "")
        return s === "" ? "_" : s
    }
    function baseNameAt(camName, moment) {
        var text = SrvDateCtrl.getFormattedStr(moment, "yyyyMMdd_hhmmss")
        return safeBaseName(camName) + "_" + (text === undefined ? "" : text)
    }

    QtObject {
        id: core

        property int route: 0          // 1 tile, 2 live capture, 3 fisheye, 4 stereo

        function fail() {
            Logger.error("Failed to save snapshot on view cell", "SnapshotHandler")
            if (root.withNotification)
                root.showFailedNotification()
            else
                root.showFailedThumbnail()
        }

        function capture() {
            var tile = root.viewCell
            // The captures make the export folder themselves; the tile needs it made.
            if (!tile || root.targetPath === "" || !folders.mkpath(root.targetPath)) {
                fail()
                return
            }
            var moment = tile.isLive ? root.currentTime() : tile.playingTime
            var baseName = root.baseNameAt(tile.camName, moment)
            if (tile.isLive) {
                if (Number(tile.camBrand) === DeviceBrand.rtsp) {
                    route = 1
                    tile.saveSnapshot(root.targetPath, baseName, root.format, 100)
                } else {
                    route = 2
                    liveCapture.active = true
                    liveCapture.item.saveSnapshot(root.targetPath, baseName, root.format)
                }
            } else if (tile.isStereoCamera) {
                route = 4
                stereoCapture.saveSnapshot(root.targetPath, baseName, root.format)
            } else if (tile.isFisheye) {
                route = 3
                fisheyeCapture.saveSnapshot(root.targetPath, baseName, root.format)
            } else {
                route = 1
                tile.saveSnapshot(root.targetPath, baseName, root.format, 100)
            }
        }

        // Only a file inside the export folder counts: the tile names what it wrote.
        function inside(target) {
            var folder = root.targetPath.replace(/\\/g, "/").replace(/\/+$/, "")
            var t = String(target).replace(/\\/g, "/")
            if (t.indexOf(folder + "/") !== 0)
                return false
            var rest = t.substring(folder.length + 1)
            return rest !== "" && rest.indexOf("/") < 0 && rest !== "." && rest !== ".."
        }
    }

    ExportTool { id: folders; visible: false }

    Connections {
        target: root.viewCell
        ignoreUnknownSignals: true
        function onSnapshotSaved(success, targetName) {
            if (core.route === 0)
                return
            core.route = 0
            liveCapture.active = false
            fisheyeCapture.active = false
            if (success && core.inside(targetName)) {
                if (root.withNotification)
                    root.showSuccessNotification()
                root.showThumbnail(LocalFileUrl.fromPath(targetName))
            } else {
                core.fail()
            }
        }
    }

    Loader {
        id: liveCapture
        objectName: "liveSnapshotCapture"
        active: false
        sourceComponent: CameraLiveSnapshotControl {
            viewCell: root.viewCell
            fisheyeCover: root.fisheyeCover
        }
    }
    FisheyeSnapshotControl {
        id: fisheyeCapture
        objectName: "fisheyeSnapshotCapture"
        viewCell: root.viewCell
        fisheyeCover: root.fisheyeCover
        sourceItem: root.viewCell ? root.viewCell.videoOutput : null
    }
    StereoCameraSnapshotControl {
        id: stereoCapture
        objectName: "stereoSnapshotCapture"
        viewCell: root.viewCell
    }
}
