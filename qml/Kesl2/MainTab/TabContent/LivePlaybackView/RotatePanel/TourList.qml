import QtQuick 2.15
import "."

// The tour tiles in a row, scrollable when they do not fit. Scrolling reports `scrolled()` (the
// panel closes the tile menu).
ListView {
    id: root

    property string selectedTourId: ""
    property var pictureOf: null

    signal tileLeftClicked(var tile)
    signal tileRightClicked(var tile, real mouseX, real mouseY)
    signal scrolled()

    // The drawn tile of a tour, or null.
    function tileOf(tourId) {
        var items = contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].tourId === tourId)
                return items[i]
        return null
    }
    function refreshPicturesOf(viewId) {
        var items = contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].firstViewId === viewId)
                items[i].refreshPicture()
    }

    orientation: ListView.Horizontal
    clip: true
    height: 70
    boundsBehavior: Flickable.StopAtBounds
    onMovementStarted: scrolled()

    delegate: TourDelegate {
        id: tile
        selectedTourId: root.selectedTourId
        pictureOf: root.pictureOf
        onLeftClicked: root.tileLeftClicked(tile)
        onRightClicked: root.tileRightClicked(tile, mouseX, mouseY)
    }
}
