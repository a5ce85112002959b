import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/ViewCellCoverGroup"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellStatusCover"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellCameraInfoCover"

// The text scale of a cell's widgets, the scale of an item drawn on a narrow cover, and the sizes of
// the information bar by scale.
TestCase {
    id: tc
    name: "CellTextScale"

    Component { id: scaleComponent; WidgetTextScale {} }
    Component { id: controlComponent; ScaleControl {} }
    Component { id: sizesComponent; TextSizeCtrl {} }
    Component { id: connectingComponent; ConnectingCover {} }

    function test_starts_small() {
        var s = createTemporaryObject(scaleComponent, tc)
        compare(s.textScaleForWidthBound, ViewCellTextScale.small)
        compare(s.textScaleForHeightBound, ViewCellTextScale.small)
    }

    function test_width_scale_data() {
        return [
            { tag: "1024", length: 1024, scale: ViewCellTextScale.max },
            { tag: "1023", length: 1023, scale: ViewCellTextScale.extremeLarge },
            { tag: "400", length: 400, scale: ViewCellTextScale.extremeLarge },
            { tag: "341", length: 341, scale: ViewCellTextScale.superLarge },
            { tag: "256", length: 256, scale: ViewCellTextScale.superLarge },
            { tag: "205", length: 205, scale: ViewCellTextScale.large },
            { tag: "171", length: 171, scale: ViewCellTextScale.medium },
            { tag: "147", length: 147, scale: ViewCellTextScale.small },
            { tag: "140", length: 140, scale: ViewCellTextScale.smallest }
        ]
    }
    function test_width_scale(data) {
        var s = createTemporaryObject(scaleComponent, tc, { width: data.length })
        compare(s.textScaleForWidthBound, data.scale)
        compare(s.textScaleForHeightBound, ViewCellTextScale.small)
    }

    function test_height_scale_data() {
        return [
            { tag: "588", length: 588, scale: ViewCellTextScale.max },
            { tag: "200", length: 200, scale: ViewCellTextScale.extremeLarge },
            { tag: "195", length: 195, scale: ViewCellTextScale.superLarge },
            { tag: "84", length: 84, scale: ViewCellTextScale.small },
            { tag: "83", length: 83, scale: ViewCellTextScale.smallest }
        ]
    }
    function test_height_scale(data) {
        var s = createTemporaryObject(scaleComponent, tc)
        s.height = data.length
        compare(s.textScaleForHeightBound, data.scale)
        compare(s.textScaleForWidthBound, ViewCellTextScale.small)
    }

    function test_scale_control_data() {
        return [
            { tag: "spinner 200 on 300: bound 180", background: 300, item: 200, scale: 0.9 },
            { tag: "spinner 200 on 100: bound 128", background: 100, item: 200, scale: 0.6 },
            { tag: "fits at once", background: 300, item: 52, scale: 1 },
            { tag: "far too wide: the smallest step", background: 100, item: 100000, scale: 0.05 }
        ]
    }
    function test_scale_control(data) {
        var c = createTemporaryObject(controlComponent, tc, { backgroundWidth: data.background, itemWidth: data.item })
        compare(c.scale, data.scale)
        // and again on a change of either
        c.itemWidth = 50
        compare(c.scale, 1)
        c.itemWidth = data.item
        c.backgroundWidth = 2 * data.item
        compare(c.scale, 1)
    }

    // The spinner of the connecting cover, as drawn: made 200 px wide on a 300 px cover.
    function test_connecting_spinner_scale() {
        var cover = createTemporaryObject(connectingComponent, tc, { width: 300, height: 200 })
        var spinner = findChild(cover, "connectingSpinner")
        compare(spinner.width, 52)
        compare(spinner.scale, 1)
        spinner.radius = 100
        compare(spinner.scale, 0.9)
        cover.width = 100
        compare(spinner.scale, 0.6)
    }

    function test_bar_sizes_data() {
        // width x height of a cell and the smaller of its scales
        return [
            { tag: "max", w: 1024, h: 588, sizes: [15, 13, 36, 24, 6, 14, 8] },
            { tag: "extremeLarge", w: 1024, h: 200, sizes: [15, 12, 36, 24, 6, 14, 8] },
            { tag: "superLarge", w: 256, h: 588, sizes: [13, 12, 30, 22, 5, 12, 6] },
            { tag: "large", w: 205, h: 588, sizes: [11, 10, 24, 18, 4, 10, 6] },
            { tag: "medium", w: 1024, h: 98, sizes: [9, 10, 18, 15, 4, 8, 4] },
            { tag: "small", w: 147, h: 588, sizes: [9, 9, 18, 15, 4, 8, 4] },
            { tag: "smallest", w: 140, h: 100, sizes: [9, 9, 18, 15, 4, 8, 4] }
        ]
    }
    function test_bar_sizes(data) {
        var s = createTemporaryObject(sizesComponent, tc, { width: data.w, height: data.h })
        compare([s.fontPixelSize, s.statusFontPixelSize, s.infoBarHeight, s.statusHeight, s.statusMargin,
                 s.statusOutsideDiameter, s.statusInsideDiameter], data.sizes)
    }
}
