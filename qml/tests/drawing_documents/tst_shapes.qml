import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvDrawer"

// Shapes drawn on request: order, logs and geometry (the pixels are checked by the screenshot suite).
TestCase {
    id: tc
    name: "Shapes"
    width: 300
    height: 300
    visible: true
    when: windowShown

    Component { id: drawerComponent; KvDrawer { width: 200; height: 200 } }
    Component { id: spy; SignalSpy {} }

    function makeDrawer() {
        var d = createTemporaryObject(drawerComponent, tc)
        var rendered = createTemporaryObject(spy, tc, { target: d, signalName: "taskPainted" })
        benchControl.waitForFrame(d)
        return { drawer: d, rendered: rendered }
    }

    function errorLogs() {
        return framework.logs.map(function (l) { return String(l.text !== undefined ? l.text : l) })
    }

    function test_tasks_in_call_order() {
        var t = makeDrawer()
        t.drawer.drawLine([{ x: 0, y: 10 }, { x: 100, y: 10 }], "#ff0000", 4)
        t.drawer.drawField([{ x: 0, y: 50 }, { x: 100, y: 50 }, { x: 100, y: 90 }], "#00ff00", 1, "#0000ff")
        t.drawer.drawEllipse([{ x: 150, y: 150 }], "#ffffff", 1, "#ffff00", 10)
        tryCompare(t.rendered, "count", 3)
        compare(t.rendered.signalArguments.map(function (a) { return a[0] }), ["Line", "Field", "Ellipse"])
    }

    function test_clean_at_its_turn() {
        var t = makeDrawer()
        t.drawer.drawLine([{ x: 0, y: 10 }, { x: 100, y: 10 }], "#ff0000", 4)
        t.drawer.clean()
        t.drawer.drawLine([{ x: 0, y: 40 }, { x: 100, y: 40 }], "#00ff00", 4)
        tryCompare(t.rendered, "count", 3)
        compare(t.rendered.signalArguments.map(function (a) { return a[0] }), ["Line", "clean", "Line"])
    }

    function test_too_few_points_data() {
        return [
            { tag: "line", call: "drawLine", args: [[], "#ff0000", 2], log: "[ERROR]: PloyLine type: pointList.length <= 0." },
            { tag: "line without list", call: "drawLine", args: [undefined, "#ff0000", 2], log: "[ERROR]: PloyLine type: pointList.length <= 0." },
            { tag: "field", call: "drawField", args: [[], "#ff0000", 2, "#ff0000"], log: "[ERROR]: PloyField type: pointList.length <= 0." },
            { tag: "ellipse", call: "drawEllipse", args: [[], "#ff0000", 2, "#ff0000", 5], log: "[ERROR]: Ellipse type: pointList.length <= 0." },
            { tag: "arrow of one point", call: "drawSimpleArrow", args: [[{ x: 5, y: 5 }], "#ff0000", 2], log: "[ERROR]: Arrow type: pointList.length <= 0." }
        ]
    }
    function test_too_few_points(data) {
        var t = makeDrawer()
        framework.clearRecords()
        t.drawer[data.call].apply(t.drawer, data.args)
        tryCompare(t.rendered, "count", 1)
        verify(errorLogs().indexOf(data.log) >= 0, JSON.stringify(errorLogs()))
        compare(t.rendered.signalArguments[0][1], undefined)
    }

    function test_empty_component_name() {
        var t = makeDrawer()
        framework.clearRecords()
        compare(t.drawer.createRenderObj(""), null)
        verify(errorLogs().indexOf("[ERROR]: object qml file name is empty.") >= 0)
    }

    function test_text_font_warnings_data() {
        return [
            { tag: "both given", size: "14px", family: "DejaVu Sans", bold: false, font: "14px \"DejaVu Sans\"", warnings: [] },
            { tag: "bold, bare number", size: 14, family: "DejaVu Sans", bold: true, font: "bold 14px \"DejaVu Sans\"", warnings: [] },
            { tag: "no size", size: "", family: "DejaVu Sans", bold: false, font: "12px \"DejaVu Sans\"",
              warnings: ["[WARNING]: font-size isn't assigned, use system default value."] },
            { tag: "no family", size: "14px", family: "", bold: false, font: "14px sans-serif",
              warnings: ["[WARNING]: font-family isn't assigned, use system default value."] }
        ]
    }
    function test_text_font_warnings(data) {
        var t = makeDrawer()
        var text = Qt.createQmlObject('import "qrc:/Kesl2/KorvQuick/KvDrawer"; TextContent {}', t.drawer)
        text.setPresetParameterByTextParamObj("Hi", { x: 10, y: 20 },
                                             { family: data.family, size: data.size, bold: data.bold, color: "#ffffff" })
        framework.clearRecords()
        compare(text.font(), data.font)
        data.warnings.forEach(function (w) { verify(errorLogs().indexOf(w) >= 0, w) })
        if (data.warnings.length === 0)
            compare(errorLogs().length, 0)
        text.destroy()
    }

    function test_two_direction_arrow_data() {
        return [
            { tag: "inside above", centre: { x: 100, y: 100 }, inside: { x: 100, y: 60 }, rotation: 0,
              first: { x: 100, y: 140 }, second: { x: 100, y: 60 }, invalid: false },
            { tag: "inside to the right", centre: { x: 100, y: 100 }, inside: { x: 130, y: 100 }, rotation: 0,
              first: { x: 70, y: 100 }, second: { x: 130, y: 100 }, invalid: false },
            { tag: "turned a quarter", centre: { x: 100, y: 100 }, inside: { x: 130, y: 100 }, rotation: Math.PI / 2,
              first: { x: 100, y: 70 }, second: { x: 100, y: 130 }, invalid: false },
            { tag: "inside at the centre", centre: { x: 100, y: 100 }, inside: { x: 100, y: 100 }, rotation: 0,
              first: { x: 100, y: 100 }, second: { x: 100, y: 100 }, invalid: true }
        ]
    }
    function test_two_direction_arrow(data) {
        var t = makeDrawer()
        framework.clearRecords()
        t.drawer.drawTwoDirectionArrow(data.centre, data.inside, data.rotation, "#ffffff", 2)
        tryCompare(t.rendered, "count", 1)
        var tips = t.rendered.signalArguments[0][1]
        fuzzyCompare(tips[0].x, data.first.x, 1e-6)
        fuzzyCompare(tips[0].y, data.first.y, 1e-6)
        fuzzyCompare(tips[1].x, data.second.x, 1e-6)
        fuzzyCompare(tips[1].y, data.second.y, 1e-6)
        compare(errorLogs().indexOf("[ERROR]: Invalid point.") >= 0, data.invalid)
    }

    function test_one_direction_arrow_tip() {
        var t = makeDrawer()
        t.drawer.drawOneDirectionArrow({ x: 20, y: 20 }, Math.PI / 2, "#ffffff", 2, 50)
        t.drawer.drawOneDirectionArrow({ x: 20, y: 20 }, 0, "#ffffff", 2, 30)
        tryCompare(t.rendered, "count", 2)
        var a = t.rendered.signalArguments[0][1]
        var b = t.rendered.signalArguments[1][1]
        fuzzyCompare(a.x, 20, 1e-6)
        fuzzyCompare(a.y, 70, 1e-6)
        fuzzyCompare(b.x, 50, 1e-6)
        fuzzyCompare(b.y, 20, 1e-6)
    }
}
