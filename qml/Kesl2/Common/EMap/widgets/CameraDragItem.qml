import QtQuick 2.15

// A camera on a map: its type icon and name, and its field of view on the picture.
AbstractDragItem {
    id: root
    readonly property var props: widgetInfo.props || ({})
    footHeight: 20
    caption: flatMap ? flatMap.queries.cameraName(props.nodeID) : ""
    marker: icon

    Camera {
        id: icon
        x: (root.width - width) / 2
        y: root.captionHeight
        cameraType: root.props.cameraType || 0
    }
}
