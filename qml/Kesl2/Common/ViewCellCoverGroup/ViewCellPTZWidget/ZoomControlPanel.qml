import QtQuick 2.15

// The zoom column at the PTZ panel's right edge, scaled with the panel's buttons.
Item {
    id: root

    property real ctrlScale: 1
    readonly property bool hovered: buttons.hovered
    readonly property alias buttons: buttons

    width: buttons.width * ctrlScale
    height: buttons.height * ctrlScale

    PTZZoomControlButtons {
        id: buttons
        transform: Scale { xScale: root.ctrlScale; yScale: root.ctrlScale }
    }
}
