import QtQuick 2.15
import "DisplayInfo"

// The preview: the camera's live picture between the top and the bottom bar, whose fields the
// user orders and moves between the bars by dragging.
Item {
    id: root

    property var viewModel: null
    property Item dragRoot: null
    readonly property alias topBar: topBar
    readonly property alias bottomBar: bottomBar
    readonly property alias snapshotView: snapshot
    readonly property alias draggingViewModel: dragging

    DraggingViewModel { id: dragging }

    SnapshotView {
        id: snapshot
        anchors.top: topBar.bottom
        anchors.bottom: bottomBar.top
        width: parent.width
    }
    DisplayInfoListView {
        id: topBar
        objectName: "topRegionBar"
        width: parent.width
        listModel: root.viewModel ? root.viewModel.topRegionListModel : null
        draggingViewModel: dragging
        dragRoot: root.dragRoot
    }
    DisplayInfoListView {
        id: bottomBar
        objectName: "bottomRegionBar"
        width: parent.width
        anchors.bottom: parent.bottom
        listModel: root.viewModel ? root.viewModel.bottomRegionListModel : null
        draggingViewModel: dragging
        dragRoot: root.dragRoot
    }
    Connections {
        target: root.viewModel
        function onInitialized(nodeID, fromLocalDB) { snapshot.request(nodeID, fromLocalDB) }
    }
}
