import QtQuick 2.15

// A link to another map: a click counts only when no second click follows within 150 ms, so that
// the double click (open the map) wins.
AbstractDragItem {
    id: root
    readonly property var props: widgetInfo.props || ({})
    footHeight: 20
    clickDelay: 150
    caption: props.mapName || ""
    marker: icon

    Region {
        id: icon
        x: (root.width - width) / 2
        y: root.captionHeight
    }
}
