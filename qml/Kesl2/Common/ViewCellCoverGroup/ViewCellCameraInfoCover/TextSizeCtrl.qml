import QtQuick 2.15
import ".."

// The sizes of a cell's information bar, chosen by the smaller of the cell's width and height
// scales.
WidgetTextScale {
    id: root

    readonly property int textScale: Math.min(textScaleForWidthBound, textScaleForHeightBound)
    // Tables from `smallest` to `max`.
    readonly property int fontPixelSize: ViewCellTextScale.pick(textScale, [9, 9, 9, 11, 13, 15, 15])
    readonly property int statusFontPixelSize: ViewCellTextScale.pick(textScale, [9, 9, 10, 10, 12, 12, 13])
    readonly property int infoBarHeight: ViewCellTextScale.pick(textScale, [18, 18, 18, 24, 30, 36, 36])
    readonly property int statusHeight: ViewCellTextScale.pick(textScale, [15, 15, 15, 18, 22, 24, 24])
    readonly property int statusMargin: ViewCellTextScale.pick(textScale, [4, 4, 4, 4, 5, 6, 6])
    readonly property int statusOutsideDiameter: ViewCellTextScale.pick(textScale, [8, 8, 8, 10, 12, 14, 14])
    readonly property int statusInsideDiameter: ViewCellTextScale.pick(textScale, [4, 4, 4, 6, 6, 8, 8])
}
