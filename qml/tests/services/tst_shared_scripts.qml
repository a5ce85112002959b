import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/js/Common.js" as Common
import "qrc:/Kesl2/js/Util.js" as Util
import "qrc:/Kesl2/js/Layout.js" as Layout
import "qrc:/Kesl2/js/LayoutTypeChecker.js" as LayoutTypeChecker
import "qrc:/Kesl2/js/SequenceName.js" as SequenceName
import "qrc:/Kesl2/js/bytesToString.js" as Bytes
import "qrc:/Kesl2/js/ArabicString.js" as ArabicString
import "qrc:/Kesl2/js/isSideBySide.js" as SideBySide
import "qrc:/Kesl2/js/Map.js" as OrderedMap
import "qrc:/Kesl2/js/DateUtil.js" as DateUtil

// The shared utility scripts, as tables of cases.
TestCase {
    id: tc
    name: "SharedScripts"
    width: 400
    height: 300
    when: windowShown

    function test_node_ids_data() {
        return [
            { tag: "root camera", id: "C_1", cam: "C_1", relay: "", root: true },
            { tag: "sub-sub-station camera", id: "S_2/S_3/C_1", cam: "C_1", relay: "S_2/S_3", root: false },
            { tag: "no camera id pattern", id: "abc", cam: "", relay: "", root: true },
            { tag: "guid camera id", id: "S_1/C_{ab-12}", cam: "C_{ab-12}", relay: "S_1", root: false },
            { tag: "trailing text cut", id: "C_1X", cam: "C_1", relay: "", root: true },
            { tag: "undefined", id: undefined, cam: "", relay: "", root: true },
        ]
    }
    function test_node_ids(d) {
        compare(Common.getCameraId(d.id), d.cam)
        compare(Common.getRelayPath(d.id), d.relay)
        compare(Common.isRootStationCamera(d.id), d.root)
    }

    function test_regulate_value_data() {
        return [
            { tag: "inside", v: 5, max: 10, min: 0, r: 5 },
            { tag: "above", v: 15, max: 10, min: 0, r: 10 },
            { tag: "below", v: -1, max: 10, min: 0, r: 0 },
            { tag: "min above max: min wins", v: 5, max: 0, min: 10, r: 10 },
        ]
    }
    function test_regulate_value(d) {
        compare(Common.regulateValue(d.v, d.max, d.min), d.r)
    }

    function test_duration_text_data() {
        return [
            { tag: "59", sec: 59, text: "59s" }, { tag: "60", sec: 60, text: "1m 0s" },
            { tag: "61", sec: 61, text: "1m 1s" }, { tag: "3600", sec: 3600, text: "1h 0s" },
            { tag: "90061", sec: 90061, text: "1d 1h 1m 1s" }, { tag: "86400", sec: 86400, text: "1d 0s" },
            { tag: "0", sec: 0, text: "1s" }, { tag: "-5", sec: -5, text: "0s" },
            { tag: "abc", sec: "abc", text: "0s" }, { tag: "text 3661", sec: "3661", text: "1h 1m 1s" },
        ]
    }
    function test_duration_text(d) {
        compare(Common.secondToFormatString(d.sec), d.text)
    }

    function test_verify_ip_and_port_data() {
        return [
            { tag: "address", ip: "192.168.1.1", ok: true },
            { tag: "leading zero passes as a domain", ip: "192.168.01.1", ok: true },
            { tag: "256 passes as a domain", ip: "256.1.1.1", ok: true },
            { tag: "domain", ip: "nvr-1.example.com", ok: true },
            { tag: "empty label", ip: "a..b", ok: false },
            { tag: "hyphen at label end", ip: "a-.b", ok: false },
            { tag: "empty", ip: "", ok: false },
            { tag: "blank inside", ip: "a b", ok: false },
        ]
    }
    function test_verify_ip_and_port(d) {
        compare(Common.verifyIP(d.ip), d.ok)
    }

    function test_verify_port_data() {
        return [
            { tag: "65535", p: "65535", ok: true }, { tag: "65536", p: "65536", ok: false },
            { tag: "0", p: "0", ok: false }, { tag: "1", p: "1", ok: true },
            { tag: "empty", p: "", ok: false }, { tag: "no number", p: "http", ok: false },
        ]
    }
    function test_verify_port(d) {
        compare(Common.verifyPort(d.p), d.ok)
    }

    function test_guid() {
        var a = Common.guid(), b = Common.guid()
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/.test(a), a)
        verify(a !== b)
    }

    function test_bytes_to_string_data() {
        return [
            { tag: "0", b: 0, t: "0 bytes" }, { tag: "1023", b: 1023, t: "1023 bytes" },
            { tag: "1280", b: 1280, t: "1.25 KB" }, { tag: "1536", b: 1536, t: "1.5 KB" },
            { tag: "1 MB", b: 1048576, t: "1 MB" }, { tag: "2048 TB", b: 2048 * Math.pow(1024, 4), t: "2048 TB" },
        ]
    }
    function test_bytes_to_string(d) {
        compare(Bytes.bytesToString(d.b), d.t)
    }

    function test_square_layouts() {
        compare(Layout.squareLayoutMap[0], {})
        compare(Layout.squareLayoutMap[3].cellnumber, 9)
        compare(Layout.squareLayoutMap[3].cellRect[4], [0.3333333333333333, 0.3333333333333333,
                                                        0.3333333333333333, 0.3333333333333333])
        compare(Layout.squareLayoutMap[3].cellRect[8][0], 0.6666666666666666)
        var six = Layout.squareLayoutMap[6]
        compare(six.cellnumber, 36)
        compare(six.cellRect[35], [0.8333333333333334, 0.8333333333333334, 0.16666666666666666, 0.16666666666666666])
        compare(six.cellRect[6], [0, 0.16666666666666666, 0.16666666666666666, 0.16666666666666666])
        for (var n = 1; n <= 8; ++n)
            compare(Layout.squareLayoutMap[n].cellRect.length, n * n)
        // A fresh copy each call: changing one changes neither the map nor the next copy.
        var a = Layout.getLayout_2x2()
        a.cellRect[0][0] = 0.5
        a.cellnumber = 1
        compare(Layout.getLayout_2x2().cellRect[0][0], 0)
        compare(Layout.squareLayoutMap[2].cellnumber, 4)
        verify(Layout.getLayout_2x2() !== Layout.getLayout_2x2())
        compare(Layout.getLayout_8x8(), Layout.squareLayoutMap[8])
    }

    function test_is_layout_data() {
        return [
            { tag: "undefined", l: undefined, ok: false, log: "Layout is undefined !!!" },
            { tag: "empty list", l: [], ok: false, log: "Layout has no property define !!!" },
            { tag: "empty object", l: {}, ok: false, log: "Layout hasn't define 'cellnumber' property !!!" },
            { tag: "square 0", l: Layout.squareLayoutMap[0], ok: false, log: "Layout hasn't define 'cellnumber' property !!!" },
            { tag: "no cellRect", l: { cellnumber: 1 }, ok: false, log: "Layout hasn't define 'cellRect' property !!!" },
            { tag: "square 2", l: Layout.squareLayoutMap[2], ok: true, log: "" },
        ]
    }
    function test_is_layout(d) {
        benchControl.clearConsole()
        compare(LayoutTypeChecker.isLayout(d.l), d.ok)
        var lines = benchControl.consoleMessages()
        if (d.log === "")
            compare(lines.length, 0)
        else
            compare(lines, ["[UI][Info][LayoutChecker] ERR:" + d.log])
    }

    function test_sequence_name_data() {
        return [
            { tag: "none", names: [], p: "View", r: "View" },
            { tag: "gap", names: ["View", "View 2", "View 4"], p: "View", r: "View 3" },
            { tag: "02 is not 2", names: ["View 02"], p: "View", r: "View" },
            { tag: "prefix taken", names: ["View"], p: "View", r: "View 2" },
            { tag: "parentheses are text", names: ["Cam (1)", "Cam (1) 2"], p: "Cam (1)", r: "Cam (1) 3" },
            { tag: "dot is text", names: ["A.B", "AxB 2"], p: "A.B", r: "A.B 2" },
            { tag: "bracket does not throw", names: ["[x", "[x 2"], p: "[x", r: "[x 3" },
            { tag: "10 and above", names: ["V", "V 2", "V 3", "V 4", "V 5", "V 6", "V 7", "V 8", "V 9", "V 10"],
              p: "V", r: "V 11" },
        ]
    }
    function test_sequence_name(d) {
        compare(SequenceName.generate(d.names, d.p), d.r)
    }

    function test_insert_and_remove_in_arrays_data() {
        return [
            { tag: "empty", a: [], v: 3, r: [3] },
            { tag: "before the last", a: [1, 5], v: 3, r: [1, 3, 5] },
            { tag: "not sorted", a: [5, 1], v: 3, r: [5, 3, 1] },
            { tag: "present", a: [1, 3, 5], v: 3, r: [1, 3, 5] },
        ]
    }
    function test_insert_and_remove_in_arrays(d) {
        var a = d.a.slice()
        Util.insertToSortedArray(a, d.v)
        compare(a, d.r)
        Util.removeFromArray(a, d.v)
        compare(a.indexOf(d.v), -1)
    }

    function test_arabic_digits_data() {
        return [
            { tag: "Arabic-Indic", s: "\u0661\u0662:\u0663\u0660", r: "12:30" },
            { tag: "extended Arabic-Indic", s: "\u06F2\u06F0\u06F2\u06F6", r: "2026" },
            { tag: "Thai", s: "\u0E59/\u0E55", r: "9/5" },
            { tag: "Latin stays", s: "12:30", r: "12:30" },
            { tag: "number passes unchanged", s: 5, r: 5 },
        ]
    }
    function test_arabic_digits(d) {
        compare(ArabicString.parse(d.s), d.r)
    }

    function test_side_by_side() {
        verify(SideBySide.isSideBySide(2560, 960))
        verify(SideBySide.isSideBySide(1280, 480))
        verify(!SideBySide.isSideBySide(1920, 1080))
    }

    function test_ordered_map() {
        var m = new OrderedMap.Map()
        verify(m.isEmpty())
        m.insert("a", 1); m.insert("b", 2); m.insert("a", 3)
        compare(m.keys(), ["b", "a"])
        compare(m.value("a"), 3)
        compare(m.value("x"), undefined)
        compare(m.value("x", 7), 7)
        m.insert("c", 10)
        compare(m.keysOf(function (v) { return v > 2 }), ["a", "c"])
        compare(m.valuesOf(function (v) { return v > 2 }), [3, 10])
        var seen = []
        m.each(function (k, v) { seen.push(k + v) })
        compare(seen, ["b2", "a3", "c10"])
        var deleted = []
        m.removeWithDeleter("b", function (v) { deleted.push(v) })
        compare(deleted, [2])
        m.remove(["a", "zz"])
        compare(m.keys(), ["c"])
        compare(m.length(), 1)
        m.clear()
        verify(m.isEmpty())
    }

    Item { id: host; width: 300; height: 200 }
    Item { id: anchorItem; parent: host; x: 250; y: 150; width: 10; height: 10 }
    Item { id: menu; width: 100; height: 80 }

    function test_menu_position_data() {
        return [
            { tag: "fits", px: 0, py: 0, ax: 10, ay: 10, x: 10, y: 10 },
            { tag: "right edge", px: 40, py: 0, ax: 250, ay: 10, x: 200, y: 10 },
            { tag: "bottom edge", px: 0, py: 40, ax: 10, ay: 150, x: 10, y: 120 },
            { tag: "both", px: 5, py: 5, ax: 250, ay: 150, x: 200, y: 120 },
        ]
    }
    function test_menu_position(d) {
        anchorItem.x = d.ax
        anchorItem.y = d.ay
        var p = Util.getMenuPosition(menu, anchorItem, Qt.point(d.px, d.py), host)
        compare(p.x, d.x)
        compare(p.y, d.y)
        // The tip offset of the global properties (0 x 20) moves it down.
        var t = Util.getTipPosition(menu, anchorItem, Qt.point(d.px, d.py), host)
        compare(t.x, d.x)
        compare(t.y, Math.min(d.ay + d.py, 200 - 100) + 20)
    }

    function test_key_actions_and_signals() {
        var hits = []
        var map = [{ keyModifiers: Qt.ControlModifier, handler: function () { hits.push("ctrl") } },
                   { keyModifiers: Qt.ShiftModifier, handler: function () { hits.push("shift") } }]
        verify(Util.handlingKeyEventAction(map, Qt.ShiftModifier))
        verify(!Util.handlingKeyEventAction(map, Qt.AltModifier))
        compare(hits, ["shift"])
        verify(Util.containsUndefinedArgs([1, undefined]))
        verify(!Util.containsUndefinedArgs([1, null]))
        var count = 0
        var slot = function () { ++count }
        Util.connectSignals([sigA.fired, sigB.fired], slot)
        sigA.fired(); sigB.fired()
        Util.disconnectSignals([sigA.fired, sigB.fired], slot)
        sigA.fired()
        compare(count, 2)
    }
    QtObject { id: sigA; signal fired() }
    QtObject { id: sigB; signal fired() }

    function test_find_root() {
        // Inside a window the answer is the window's root item (here the test case).
        compare(Util.findRoot(anchorItem), tc)
        compare(Util.findRoot(host), tc)
        var loose = Qt.createQmlObject("import QtQuick 2.15; Item {}", tc)
        loose.parent = null
        compare(Util.findRoot(loose), loose)
        loose.destroy()
    }

    function test_today_and_yesterday() {
        var fmt = function (d) { return d.toLocaleDateString(Qt.locale(), Locale.ShortFormat) }
        var now = new Date()
        var today = fmt(now)
        var yesterday = fmt(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1))
        var older = fmt(new Date(now.getFullYear(), now.getMonth(), now.getDate() - 2))
        compare(DateUtil.appendTodayOrYesterdayToDateStr(today), today + " (Today)")
        compare(DateUtil.appendTodayOrYesterdayToDateStr(yesterday), yesterday + " (Yesterday)")
        compare(DateUtil.appendTodayOrYesterdayToDateStr(older), older)
    }
}
