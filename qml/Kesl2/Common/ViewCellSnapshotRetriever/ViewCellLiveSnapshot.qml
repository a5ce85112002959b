import QtQuick 2.15
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/isSideBySide.js" as SideBySide

// One live picture of a camera filling the item (a stereo camera's side-by-side picture drawn twice
// as wide, so its left view fills it), the camera illustration on grey until a picture came.
//   ViewCellLiveSnapshot { anchors.fill: parent; Component.onCompleted: getLiveSnapshot("C_1", width, height) }
Item {
    id: root

    property string noSnapshotImageSource: "../../../Kesl2/img/illustration_settings_camera_small_white.svg"
    property bool showNoSnapshot: true
    readonly property string nodeID: core.nodeID
    readonly property alias image: picture

    signal snapshotRetrieved()

    clip: true

    function getLiveSnapshot(nodeID, width, height) {
        core.nodeID = nodeID === undefined || nodeID === null ? "" : String(nodeID)
        retriever.getLiveSnapshot(core.nodeID, width, height)
    }
    function clearSnapshot() { picture.source = "" }

    QtObject {
        id: core
        property string nodeID: ""
        property bool sideBySide: false
    }

    Rectangle {
        objectName: "liveSnapshotPlaceholder"
        anchors.fill: parent
        color: "#8A8A8A"
        visible: root.showNoSnapshot
        Image {
            anchors.centerIn: parent
            source: root.noSnapshotImageSource
        }
    }
    Image {
        id: picture
        objectName: "liveSnapshotPicture"
        cache: false
        height: root.height
        width: root.width * (core.sideBySide ? 2 : 1)
    }

    ViewCellSnapshotRetriever {
        id: retriever
        objectName: "liveSnapshotRetriever"
        storeSnapshot: false
        onSnapshotRetrieved: {
            var stereo = QryCtrl.isStereoCamera(core.nodeID) === true
            core.sideBySide = stereo && !!originalResolution
                    && SideBySide.isSideBySide(originalResolution.width, originalResolution.height)
            picture.source = imageSource
            if (imageSource !== "")
                root.showNoSnapshot = false
            root.snapshotRetrieved()
        }
    }
}
