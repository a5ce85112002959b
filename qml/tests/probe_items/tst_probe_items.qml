import QtQuick 2.15
import QtTest 1.2
import "../local_site_e2e/ProbeItems.js" as ProbeItems

// Where the end-to-end probes tell the test to click: a point is told only once a click there
// lands on the item. A panel that holds still off the window's edge before its slide begins, a
// sliding panel, a moving list, an item hidden or faded out give no point, however long they hold.
TestCase {
    id: tc
    name: "ProbeItems"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Item {
        id: probe
        signal report(string line)
        property string lastPoint: ""
        property var lines: []
        onReport: lines.push(line)
    }
    Item {
        id: panel
        property bool isRunning: false
        width: 200
        height: 100
        Rectangle { id: box; x: 10; y: 10; width: 20; height: 20 }
    }
    Item {
        id: list
        property bool moving: false
        x: 250
        y: 150
        width: 100
        height: 100
        Rectangle { id: row; width: 100; height: 20 }
    }
    Rectangle { id: faded; x: 50; y: 150; width: 20; height: 20; opacity: 0 }
    Item {
        opacity: 0
        Rectangle { id: inFaded; x: 100; y: 150; width: 20; height: 20 }
    }
    Rectangle { id: hidden; x: 100; y: 200; width: 20; height: 20; visible: false }
    Rectangle { id: flat; x: 150; y: 200; width: 20; height: 0 }
    Rectangle {
        id: holder
        x: 150
        y: 150
        width: 40
        height: 40
        Rectangle { id: onHover; anchors.centerIn: parent; width: 10; height: 10; visible: false }
    }
    Item { id: noMemory }

    function init() {
        probe.lastPoint = ""
        probe.lines = []
        panel.x = 100
        panel.isRunning = false
        list.moving = false
    }

    // `turns` turns of the probe's timer on `item`; the points reported
    function turns(count, item, x, y) {
        for (var i = 0; i < count; ++i)
            ProbeItems.reportSteady(probe, "item", item, x, y)
        return probe.lines
    }

    function test_aPointHeldOverATurnInsideTheWindow() {
        verify(!ProbeItems.reportSteady(probe, "box", box))
        verify(ProbeItems.reportSteady(probe, "box", box))
        compare(probe.lines, ["box at=120,20"])
        // the next point to click starts afresh
        verify(!ProbeItems.reportSteady(probe, "box", box))
        // a point of the item rather than its centre
        verify(!ProbeItems.reportSteady(probe, "corner", box, 2, 3))
        verify(ProbeItems.reportSteady(probe, "corner", box, 2, 3))
        compare(probe.lines[1], "corner at=112,13")
    }

    function test_noPoint_data() {
        return [
            { tag: "panel still off the window's left edge", item: box, set: function () { panel.x = -300 } },
            { tag: "panel still beyond the window's right edge", item: box, set: function () { panel.x = 10000 } },
            { tag: "panel sliding", item: box, set: function () { panel.isRunning = true } },
            { tag: "list moving", item: row, set: function () { list.moving = true } },
            { tag: "faded out", item: faded },
            { tag: "in a faded-out parent", item: inFaded },
            { tag: "hidden", item: hidden },
            { tag: "no height", item: flat },
            { tag: "none", item: null },
        ]
    }
    function test_noPoint(data) {
        if (data.set)
            data.set()
        compare(turns(6, data.item), [])
    }

    function test_aMovedItemHoldsAgain() {
        panel.isRunning = true
        compare(turns(3, box), [])
        // the slide ended a little short: the point is where the item stays
        panel.isRunning = false
        panel.x = 90
        verify(!ProbeItems.reportSteady(probe, "box", box))
        panel.x = 100
        verify(!ProbeItems.reportSteady(probe, "box", box))
        verify(ProbeItems.reportSteady(probe, "box", box))
        compare(probe.lines, ["box at=120,20"])
    }

    function test_anItemShownUnderThePointer() {
        compare(turns(4, onHover), [])
        verify(!ProbeItems.reportSteadyOnHover(probe, "play", onHover, holder))
        verify(ProbeItems.reportSteadyOnHover(probe, "play", onHover, holder))
        compare(probe.lines, ["play at=170,170"])
    }

    function test_moreTurnsWhenTheProbeAsks() {
        var slow = Qt.createQmlObject('import QtQuick 2.15; Item { signal report(string line); property string lastPoint: "";'
                                      + ' readonly property int steadyTurns: 3 }', tc)
        var told = []
        slow.report.connect(function (line) { told.push(line) })
        for (var i = 0; i < 3; ++i)
            verify(!ProbeItems.reportSteady(slow, "box", box))
        verify(ProbeItems.reportSteady(slow, "box", box))
        compare(told, ["box at=120,20"])
        slow.destroy()
    }

    function test_aProbeWithoutMemoryIsToldSo() {
        var error = ""
        try {
            ProbeItems.reportSteady(noMemory, "box", box)
        } catch (e) {
            error = String(e)
        }
        verify(error.indexOf("lastPoint") >= 0, error)
    }
}
