import QtQuick 2.15
import "."

// What a cell's widgets size their texts and badges by: the item's width against the reference
// cell's 1024 px and its height against its 588 px (a 768 px screen less the toolbar and the title),
// each in seven steps. Both are `small` until the item is first sized.
Item {
    id: root

    readonly property int textScaleForWidthBound: core.widthScale
    readonly property int textScaleForHeightBound: core.heightScale

    width: 100
    height: 62

    onWidthChanged: core.widthScale = core.scaleOf(width, 1024)
    onHeightChanged: core.heightScale = core.scaleOf(height, 588)

    QtObject {
        id: core
        property int widthScale: ViewCellTextScale.small
        property int heightScale: ViewCellTextScale.small

        // At least the reference length gives `max`, at least a third of it `extremeLarge`, and so
        // on down to a seventh (`small`); shorter is `smallest`.
        function scaleOf(length, reference) {
            var steps = [[1, ViewCellTextScale.max], [3, ViewCellTextScale.extremeLarge],
                         [4, ViewCellTextScale.superLarge], [5, ViewCellTextScale.large],
                         [6, ViewCellTextScale.medium], [7, ViewCellTextScale.small]]
            for (var i = 0; i < steps.length; ++i) {
                if (length >= reference / steps[i][0])
                    return steps[i][1]
            }
            return ViewCellTextScale.smallest
        }
    }
}
