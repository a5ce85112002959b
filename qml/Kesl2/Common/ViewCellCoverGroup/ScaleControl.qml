import QtQuick 2.15

// The scale at which an item is drawn on a background: 1, or lowered in steps of 0.05 until the
// item is no wider than 60 % of the background (never less than minWidth).
QtObject {
    id: root

    property real backgroundWidth: 100
    property real itemWidth: 100
    property real minWidth: 1024 / 8
    property real scale: 1

    function adjustScale() {
        var bound = Math.max(backgroundWidth * 0.6, minWidth)
        // In twentieths, so that no rounding of 0.05 steps lets a fitting scale pass.
        var twentieths = 20
        while (twentieths > 1 && itemWidth * twentieths / 20 > bound)
            --twentieths
        scale = twentieths / 20
    }

    onBackgroundWidthChanged: adjustScale()
    onItemWidthChanged: adjustScale()
    Component.onCompleted: adjustScale()
}
