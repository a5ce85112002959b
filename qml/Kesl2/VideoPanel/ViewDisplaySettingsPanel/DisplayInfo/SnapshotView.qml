import QtQuick 2.15
import "../../../Common/ViewCellSnapshotRetriever"

// The preview's picture: a live picture of the cell's camera at the preview's size, asked for
// once the editor knows the camera; none for a cell without a camera or from a local database.
Item {
    id: root

    readonly property alias retriever: live
    readonly property alias image: live.image

    function request(nodeID, fromLocalDB) {
        live.clearSnapshot()
        if (!nodeID || fromLocalDB)
            return
        live.getLiveSnapshot(nodeID, width, height)
    }

    ViewCellLiveSnapshot {
        id: live
        objectName: "displayPreviewSnapshot"
        anchors.fill: parent
    }
}
