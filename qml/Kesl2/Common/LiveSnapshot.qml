import QtQuick 2.15
import "../js/Common.js" as Common
import "../js/isSideBySide.js" as SideBySide

// The latest picture of a camera, fitted into the item. A stereo camera's picture holds its two
// views side by side; only the left one is shown.
Item {
    id: root

    // The resolution to ask for (0 by 0: the camera's own).
    property size sourceSize: Qt.size(0, 0)
    readonly property bool imageVisible: picture.status === Image.Ready && core.source !== ""
    readonly property bool isSideBySide: picture.status === Image.Ready && picture.implicitHeight > 0
                                         && SideBySide.isSideBySide(picture.implicitWidth, picture.implicitHeight)

    function init(nodeID) {
        core.nodeID = (nodeID === undefined || nodeID === null) ? "" : String(nodeID)
        core.source = ""
        if (core.nodeID === "")
            return false
        return snapshots.getLiveSnapshot(core.nodeID, Common.getCameraId(core.nodeID),
                                         Common.getRelayPath(core.nodeID), root.sourceSize, 0)
    }

    QtObject {
        id: core
        property string nodeID: ""
        property string source: ""
        // width over height of what is shown
        readonly property real ratio: picture.implicitHeight > 0
                                      ? picture.implicitWidth / picture.implicitHeight / (root.isSideBySide ? 2 : 1)
                                      : 16 / 9
    }

    SnapshotCtrl {
        id: snapshots
        snapshotUniquePrefix: "liveSnapshot"
        onSnapshotResp: {
            if (snapshotID === core.nodeID)
                core.source = imgSource
        }
    }

    Item {
        id: frame
        objectName: "liveSnapshotFrame"
        anchors.centerIn: parent
        width: Math.min(root.width, root.height * core.ratio)
        height: Math.min(root.height, root.width / core.ratio)
        clip: true
        visible: root.imageVisible

        Image {
            id: picture
            objectName: "liveSnapshotImage"
            // the same key brings a new picture each time
            cache: false
            asynchronous: false
            source: core.source
            width: frame.width * (root.isSideBySide ? 2 : 1)
            height: frame.height
            fillMode: Image.Stretch
        }
    }
}
