import QtQuick 2.15
import "."

// The station diagram: links under stations, in a container as large as the layout (its top-left at
// the leftmost and topmost station), scrolled without fling and centred when its size or the
// layout's changes.
Flickable {
    id: root

    property QtObject viewModel: null
    readonly property int itemSize: 80
    readonly property var bounds: viewModel ? viewModel.layoutBounds : ({ minX: 0, minY: 0, maxX: 0, maxY: 0 })
    readonly property real originX: -bounds.minX + itemSize / 2
    readonly property real originY: -bounds.minY + itemSize / 2

    clip: true
    // Drawn into a texture of the view's size, redrawn only when the diagram changes: the charts'
    // refresh every second then costs no pass over the stations.
    layer.enabled: true
    flickDeceleration: 1000000
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: container.width
    contentHeight: container.height

    function centre() {
        if (viewModel)
            viewModel.horizontalize(root)
    }
    onWidthChanged: Qt.callLater(centre)
    onHeightChanged: Qt.callLater(centre)
    onContentWidthChanged: Qt.callLater(centre)
    onContentHeightChanged: Qt.callLater(centre)

    Item {
        id: container
        objectName: "stationDiagram"
        width: root.viewModel && root.viewModel.stationList.length > 0 ? root.bounds.maxX - root.bounds.minX + root.itemSize : 0
        height: root.viewModel && root.viewModel.stationList.length > 0 ? root.bounds.maxY - root.bounds.minY + root.itemSize : 0

        Repeater {
            model: root.viewModel ? root.viewModel.stationLinkList : []
            StationLink {
                p1: ({ x: modelData.p1.x + root.originX, y: modelData.p1.y + root.originY })
                p2: ({ x: modelData.p2.x + root.originX, y: modelData.p2.y + root.originY })
            }
        }
        Repeater {
            objectName: "stationRepeater"
            model: root.viewModel ? root.viewModel.stationList : []
            StationItem {
                objectName: "station_" + modelData.stationID
                viewModel: root.viewModel
                stationID: modelData.stationID
                stationName: modelData.stationName
                ip: modelData.ip
                x: modelData.x + root.originX - width / 2
                y: modelData.y + root.originY - height / 2
            }
        }
    }
}
