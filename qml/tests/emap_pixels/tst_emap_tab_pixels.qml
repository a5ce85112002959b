import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/EMapView"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_cell/CellSuite.js" as CellSuite
import "../emap/EMapBench.js" as Bench

// The e-map tab as drawn: the start page's tip without maps, and the Overview map with two camera
// windows for items close together, their lines over the picture and one window blinking.
TestCase {
    id: tc
    name: "EMapTabPixels"
    width: 1600
    height: 1000
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property string overview: "/Overview"

    FixtureMainPanel { id: mainPanel }
    Component { id: viewComponent; EMapView { width: 1600; height: 1000; uid: "P1" } }

    property var fake: null
    function init() {
        CellSuite.prepare(mainPanel, fm)
        Bench.showInputsOf(mainPanel, modelFixture, ["S_1", "E_1"])
        fake = Bench.load(benchControl).fake
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() {
        benchControl.resetFake("EMapPlugin")
        mainPanel.unload()
    }
    function save(image, name) { image.save(benchControl.screenshotPath(name)) }

    function test_start_page_tip() {
        benchControl.resetFake("EMapPlugin")
        var v = createTemporaryObject(viewComponent, tc)
        var tip = findChild(v, "emapEmptyTip")
        tryCompare(tip, "visible", true)
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        save(img, "emap_tab_start_page")
        var text = findChild(v, "emapEmptyTipText")
        verify(Pixels.anyNear(img, tc, text, 0, 0, text.width, text.height, "#8a8f94", 40), "the tip's text is drawn")
    }

    // The Overview opens at its saved zoom of 0.8, where the inputs and outputs 100 picture pixels
    // apart stand 80 pixels apart: their names stay the same size, and each is cut short to the
    // room its neighbours leave it instead of being written over them. Back at full size, the
    // names are whole again.
    function test_item_names_side_by_side() {
        var v = createTemporaryObject(viewComponent, tc)
        v.setMap(overview)
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        var canvas = v.panel.selectionPanel.map.widgetMap.map
        tryVerify(function () { return canvas.hasSource })
        tryCompare(findChild(v.panel, "emapPanelMask"), "visible", false)
        compare(canvas.scale, 0.8)
        // the names the map shows, each with its box where the item's foot stands on its anchor
        var named = function () {
            return canvas.widgetList.filter(function (w) { return w.captionBox && w.captionBox.text !== "" })
        }
        var placed = function () {
            return named().every(function (w) {
                var anchor = canvas.pictureLayer.mapToItem(canvas.widgetPanel, w.originalX, w.originalY)
                return Math.abs(w.x + w.width / 2 - anchor.x) < 0.5 && Math.abs(w.y + w.height - anchor.y) < 0.5
            })
        }
        tryVerify(placed, 5000, "every item on its anchor")
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "emap_tab_item_names")

        var boxes = named().map(function (w) { return w.captionBox }).filter(function (b) { return b.visible })
        var names = boxes.map(function (b) { return b.text })
        ;["Camera 1 input", "Camera 1 output", "Station 1 input", "Door input", "Door lock"].forEach(function (n) {
            verify(names.indexOf(n) >= 0, n + " shown among " + JSON.stringify(names))
        })
        var rects = boxes.map(function (b) {
            var at = b.mapToItem(tc, 0, 0)
            return { text: b.text, box: b, x: at.x, y: at.y, right: at.x + b.width, bottom: at.y + b.height }
        })
        var picture = benchControl.emapImageColour(overview)
        var boxColour = Bench.blend("#b0202326", picture)
        rects.forEach(function (r, i) {
            rects.slice(i + 1).forEach(function (o) {
                verify(r.x >= o.right || o.x >= r.right || r.y >= o.bottom || o.y >= r.bottom,
                       r.text + " [" + r.x + ".." + r.right + "] and " + o.text + " [" + o.x + ".." + o.right + "] overlap")
            })
        })
        // the names inside the view, as drawn
        var view = v.panel.selectionPanel.map.widgetMap, viewAt = view.mapToItem(tc, 0, 0)
        var inView = rects.filter(function (r) {
            return r.x >= viewAt.x + 1 && r.right <= viewAt.x + view.width - 1
                && r.y >= viewAt.y + 1 && r.bottom <= viewAt.y + view.height - 1
        })
        verify(inView.length >= 10, "names in the view: " + inView.length)
        inView.forEach(function (r) {
            // the name is written, and beside its box on either side lies the picture, not another box
            verify(Pixels.anyNear(img, tc, r.box, 4, 1, r.box.width - 8, r.box.height - 2, "#ffffff", 60), r.text + " written")
            var middle = Math.floor(r.box.height / 2)
            ;[-2, r.box.width + 2].forEach(function (x) {
                verify(Pixels.mismatch(img, tc, r.box, x, middle, boxColour, 6) !== "",
                       r.text + ": another name's box at " + x)
            })
        })

        var shortened = boxes.filter(function (b) { return findChild(b, "caption").truncated })
        verify(shortened.length > 0, "the inputs and outputs stand closer than their names are long")

        // at full size every name is whole
        canvas.scale = 1
        tryVerify(function () {
            return named().every(function (w) {
                return w.captionBox.visible && !findChild(w.captionBox, "caption").truncated
            })
        }, 5000, "every name whole at full size")
    }

    // The map opens with every item, marker and name, whole in the view and clear of the map
    // selector: the Overview as stored (its saved zoom comes after its picture), and a map whose
    // cameras stand on the picture's top edge, one in the corner under the selector.
    function test_opening_view_shows_every_item_data() {
        var top = { mapinfo: [{ scale: 0.8 }], itemlist: [[10, "C_1"], [800, "C_3"], [1590, "C_4"]].map(function (c) {
            return { widgetType: "CameraDragItem", originalX: c[0], originalY: 5,
                     props: { cameraType: 1, nodeID: c[1], fov_type: 0 } }
        }) }
        return [
            { tag: "overview", doc: null, names: ["Camera 1", "Camera 2", "Camera 3", "Camera 4", "Camera 5"] },
            { tag: "top edge", doc: JSON.stringify(top), names: ["Camera 1", "Camera 3", "Camera 4"] }
        ]
    }
    function test_opening_view_shows_every_item(row) {
        if (row.doc !== null) {
            var r = fake.returns
            r.requestWidgetsInfo = function () { return row.doc }
            fake.returns = r
        }
        var v = createTemporaryObject(viewComponent, tc)
        v.setMap(overview)
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        var view = v.panel.selectionPanel.map.widgetMap, canvas = view.map
        tryVerify(function () { return canvas.hasSource })
        tryCompare(findChild(v.panel, "emapPanelMask"), "visible", false)
        compare(canvas.scale, 0.8)
        tryVerify(function () {
            return canvas.widgetList.every(function (w) {
                var anchor = canvas.pictureLayer.mapToItem(canvas.widgetPanel, w.originalX, w.originalY)
                return Math.abs(w.x + w.width / 2 - anchor.x) < 0.5 && Math.abs(w.y + w.height - anchor.y) < 0.5
            })
        }, 5000, "every item on its anchor")
        verify(benchControl.drawNow(v), "a frame drawn")
        var img = grabImage(tc)
        save(img, "emap_tab_opening_view_" + row.tag.replace(" ", "_"))

        var rectOf = function (item) {
            var at = item.mapToItem(tc, 0, 0)
            return { x: at.x, y: at.y, right: at.x + item.width, bottom: at.y + item.height }
        }
        var viewRect = rectOf(view), selector = rectOf(findChild(v.panel, "mapSelectorHeader"))
        var items = canvas.widgetList
        var names = items.map(function (w) { return w.captionBox ? w.captionBox.text : "" })
        row.names.forEach(function (n) { verify(names.indexOf(n) >= 0, n + " on the map among " + JSON.stringify(names)) })
        items.forEach(function (w) {
            var name = w.captionBox ? w.captionBox.text : ""
            ;[["marker", w.marker], ["name", w.captionBox]].forEach(function (part) {
                var b = rectOf(part[1]), what = name + "'s " + part[0] + " [" + [b.x, b.y, b.right, b.bottom] + "]"
                verify(b.x >= viewRect.x && b.right <= viewRect.right && b.y >= viewRect.y && b.bottom <= viewRect.bottom,
                       what + " inside the view [" + [viewRect.x, viewRect.y, viewRect.right, viewRect.bottom] + "]")
                verify(b.x >= selector.right || b.right <= selector.x || b.y >= selector.bottom || b.bottom <= selector.y,
                       what + " clear of the map selector [" + [selector.x, selector.y, selector.right, selector.bottom] + "]")
            })
            // not hidden as out of view, and its name not hidden for want of room
            verify(w.visible && w.captionBox.visible, name + " shown with its name")
            var box = w.captionBox
            verify(Pixels.anyNear(img, tc, box, 4, 1, box.width - 8, box.height - 2, "#ffffff", 60), name + " written")
        })
    }

    function test_windows_lines_and_captions() {
        var v = createTemporaryObject(viewComponent, tc)
        v.setMap(overview)
        tryVerify(function () { return v.panel.itemsReady }, 5000)
        var map = v.panel.selectionPanel.map
        tryVerify(function () { return map.widgetMap.map.hasSource })
        tryCompare(findChild(v.panel, "emapPanelMask"), "visible", false)
        v.panel.ctrl.doubleClicked("C_1", map.getWidgetObjByID("C_1"))
        v.panel.ctrl.doubleClicked("C_2", map.getWidgetObjByID("C_2"))
        var a = v.panel.videoPanel.getCell("camera_C_1"), b = v.panel.videoPanel.getCell("camera_C_2")
        // the first one blinks; the picture is taken with its cover shown. The blink is seen by the
        // highest opacity it reached: its peak is a moment, which a poll of a slow machine misses.
        var cover = findChild(a, "mapVideoAlarmCover")
        var peak = 0
        var watch = function () { peak = Math.max(peak, cover.opacity) }
        cover.opacityChanged.connect(watch)
        a.startAlarm()
        tryVerify(function () { return peak > 0.5 }, 5000, "the window blinks")
        cover.opacityChanged.disconnect(watch)
        a.stopAlarm()
        cover.opacity = 1
        benchControl.waitForFrame(v)
        var img = grabImage(tc)
        save(img, "emap_tab_windows")

        // every caption is whole: no window covers another's caption (inside the blink's 4 pixel frame)
        ;[a, b].forEach(function (w) {
            var caption = findChild(w, "mapVideoCaption")
            var colour = caption.color
            ;[[6, 6], [w.width / 2, 5], [w.width - 34, 25], [6, 25]].forEach(function (pt) {
                compare(Pixels.mismatch(img, tc, caption, pt[0], pt[1], colour, 6), "", w.widgetName + " " + pt)
            })
        })

        // a line pixel over the picture is the picture darkened by #49000000
        var lines = v.panel.lineCanvas
        lines.visible = false
        benchControl.waitForFrame(v)
        var bare = grabImage(tc)
        lines.visible = true
        benchControl.waitForFrame(v)
        var picture = benchControl.emapImageColour(overview)
        var drawn = Bench.linePixelOver(img, bare, tc, lines, v.panel.lineSegments[0], picture)
        verify(drawn, "a point of the line over the bare picture")
        var expected = Bench.blend("#49000000", picture)
        verify(Pixels.near(drawn.pixel, expected, 8), drawn.pixel + " not " + expected + " at " + drawn.x + "," + drawn.y)
    }
}
