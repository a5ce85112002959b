import QtQuick 2.15
import "../../../AlarmNotify"

// The preview's picture: a live picture of the cell's camera at the preview's size, asked for
// once the editor knows the camera; none for a cell without a camera or from a local database.
Item {
    id: root

    readonly property alias retriever: retriever
    readonly property alias image: picture

    function request(nodeID, fromLocalDB) {
        picture.source = ""
        if (!nodeID || fromLocalDB)
            return
        retriever.getLiveSnapshot(nodeID, width, height)
    }

    Rectangle {
        anchors.fill: parent
        color: "#000000"
    }
    Image {
        id: picture
        objectName: "displayPreviewPicture"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        cache: false
    }
    LiveSnapshotRetrieverPlaceholder {
        id: retriever
        objectName: "displayPreviewSnapshotRetriever"
        onSnapshotRetrieved: picture.source = imageSource
    }
}
