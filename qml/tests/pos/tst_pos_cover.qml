import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPOSInfoCover"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPOSInfoCover/TransactionInfo"
import "PosFixture.js" as Fx

// The receipts over a cell: live transactions of the cell's camera, playback answers near the
// playing time, the five seconds a receipt stays, and the receipt panel's layout.
TestCase {
    id: tc
    name: "POSCover"
    width: 900
    height: 760
    visible: true
    when: windowShown

    Component {
        id: coverComponent
        ViewCellPOSInfoCover { width: 800; height: 600; nodeID: "C_1" }
    }
    Component {
        id: panelComponent
        TransactionInfo {}
    }

    readonly property var goods: [{ name: "Tea", number: "2", total: "4", highlight: false },
                                  { name: "Bread", number: "1", total: "21", highlight: true }]

    function init() {
        Fx.prepare()
    }
    function cleanup() { POSManagerPlugin.returns = {} }

    function makeCover(props) {
        var c = createTemporaryObject(coverComponent, tc, props || {})
        verify(c !== null)
        tryVerify(function () { return c.cover !== null })
        return c
    }
    function panelOf(c) { return c.cover ? c.cover.panel : null }
    function live(cam, no, at) {
        POSManagerPlugin.emitNow("transaction", "P1", cam, no, "2026/12/14 12:00:05", 25, true, goods, "Ann", 30, 5)
    }

    function test_live_transaction_shows_for_five_seconds() {
        var c = makeCover()
        compare(c.cover.objectName, "livePOSInfoCover")
        verify(c.transactionInfoAvailable)
        live("C_1", "N1")
        var panel = panelOf(c)
        verify(panel !== null)
        compare([panel.transNo, panel.cashier, panel.total, panel.payment, panel.change, panel.totalHighlight],
                ["N1", "Ann", 25, 30, 5, true])
        compare(panel.mapToItem(c, 0, 0), Qt.point(10, 10))
        compare(c.maxPanelHeight, 600 - 10 - 15)
        wait(3000)
        live("C_1", "N2")
        var t1 = Date.now()
        compare(panelOf(c).transNo, "N2")
        // The second receipt gets its own five seconds: still there when the first's would be gone.
        // A timer of seconds may end up to 5 % early by the wall clock; a loaded machine may wait longer.
        wait(2500)
        verify(panelOf(c) !== null || Date.now() - t1 >= 4750)
        tryVerify(function () { return panelOf(c) === null }, 6000)
        verify(Date.now() - t1 >= 4750)
    }

    function test_other_cameras_are_ignored_and_logged() {
        var c = makeCover()
        framework.clearRecords()
        live("C_2", "N9")
        verify(panelOf(c) === null)
        var lines = framework.logs.filter(function (l) { return l.module === "ViewCell POS Cover" })
        compare(lines.length, 3)
        compare(lines[0].level, 4)
        verify(lines[0].text.indexOf("Recv transaction from plugin: pos id:P1") === 0, lines[0].text)
        verify(lines[2].text.indexOf("Bread") >= 0 && lines[2].text.indexOf("highlight:true") >= 0, lines[2].text)
    }

    function test_small_cover_shows_nothing() {
        var c = makeCover({ width: 500, height: 400 })
        verify(!c.transactionInfoAvailable)
        live("C_1", "N1")
        verify(panelOf(c) === null)
        c.width = 600
        verify(c.transactionInfoAvailable)
        verify(panelOf(c) === null)
        live("C_1", "N2")
        compare(panelOf(c).transNo, "N2")
        // shrinking it drops the shown receipt
        c.height = 383
        verify(panelOf(c) === null)
    }

    function test_hidden_or_switched_cover_drops_the_receipt() {
        var c = makeCover()
        live("C_1", "N1")
        verify(panelOf(c) !== null)
        c.nodeID = "C_2"
        verify(panelOf(c) === null)
        live("C_2", "N2")
        verify(panelOf(c) !== null)
        c.visible = false
        verify(panelOf(c) === null)
    }

    function playbackCover(time) {
        var c = makeCover({ isLive: false, viewCellPlaytime: time })
        compare(c.cover.objectName, "playbackPOSInfoCover")
        compare(POSManagerPlugin.callsOf("retrievePosIDList").map(function (x) { return x.args }), [["C_1"]])
        return c
    }
    function answer(pos, ts, no) {
        POSManagerPlugin.emitNow("queryTransactionResponded", pos, ts, "2026/12/14 12:00:05", no, "Ann", goods, 25, 30, 5)
    }

    function test_playback_queries_each_machine_data() {
        return [
            { tag: "1000 ms after", delta: 1000, shown: true },
            { tag: "1000 ms before", delta: -1000, shown: true },
            { tag: "1001 ms after", delta: 1001, shown: false },
            { tag: "1001 ms before", delta: -1001, shown: false }
        ]
    }
    function test_playback_queries_each_machine(data) {
        var t = 1765713605000
        var c = playbackCover(t)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_1",
                                 [{ POSID: "P1", RelayPath: "" }, { POSID: "P2", RelayPath: "S_2" }])
        compare(c.cover.machineIds, ["P1", "P2"])
        POSManagerPlugin.clearCalls()
        c.viewCellPlaytime = t + 40
        compare(POSManagerPlugin.callsOf("queryTransaction").map(function (x) { return x.args }),
                [["P1", t + 40, ""], ["P2", t + 40, "S_2"]])
        answer("P2", t + 40 + data.delta, "N5")
        compare(panelOf(c) !== null, data.shown)
        if (data.shown) {
            compare(panelOf(c).transNo, "N5")
            verify(!panelOf(c).totalHighlight)
        }
    }

    function test_playback_ignores_unknown_answers() {
        var t = 1765713605000
        var c = playbackCover(t)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_9", [{ POSID: "P9", RelayPath: "" }])
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_1", [{ POSID: "P1", RelayPath: "" }])
        compare(c.cover.machineIds, ["P1"])
        answer("P9", t, "N9")
        verify(panelOf(c) === null)
        answer("P1", t, "N1")
        verify(panelOf(c) !== null)
    }

    // After the cell switches camera the old camera's machines are neither asked nor shown, and a
    // repeated machine-list answer adds nothing twice.
    function test_playback_machine_list_follows_the_camera() {
        var t = 1765713605000
        var c = playbackCover(t)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_1", [{ POSID: "P1", RelayPath: "" }])
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_1", [{ POSID: "P1", RelayPath: "" }])
        compare(c.cover.machineIds, ["P1"])
        c.nodeID = "C_2"
        compare(POSManagerPlugin.callsOf("retrievePosIDList").map(function (x) { return x.args }), [["C_1"], ["C_2"]])
        compare(c.cover.machineIds, [])
        POSManagerPlugin.clearCalls()
        c.viewCellPlaytime = t + 500
        compare(POSManagerPlugin.callsOf("queryTransaction").length, 0)
        answer("P1", t + 500, "N1")
        verify(panelOf(c) === null)
        POSManagerPlugin.emitNow("retrievePosIDListResponded", "C_2", [{ POSID: "P7", RelayPath: "" }])
        c.viewCellPlaytime = t + 900
        compare(POSManagerPlugin.callsOf("queryTransaction").map(function (x) { return x.args[0] }), ["P7"])
    }

    function test_switching_live_and_playback() {
        var c = makeCover()
        live("C_1", "N1")
        verify(panelOf(c) !== null)
        c.isLive = false
        tryVerify(function () { return c.cover && c.cover.objectName === "playbackPOSInfoCover" })
        verify(panelOf(c) === null)
    }

    function test_panel_layout() {
        var p = createTemporaryObject(panelComponent, tc, { dateTimeStr: "2026/12/14 12:00:05", transNo: "N1",
                                                             cashier: "Ann", total: 25, payment: 30, change: 5,
                                                             mdTransInfo: goods })
        var basic = findChild(p, "basicInfo")
        var goodsInfo = findChild(p, "goodsInfo")
        var payment = findChild(p, "paymentInfo")
        var widest = Math.max(basic.width, goodsInfo.width, payment.width)
        compare(p.width, widest + 50)
        compare(p.height, basic.height + goodsInfo.naturalHeight + payment.height + 4 * 20 + 50)
        compare(goodsInfo.naturalHeight, findChild(goodsInfo, "goodsList").y + 30 * 2)
        compare(String(p.color), "#cc000000")
        compare(p.getTransNum(), 2)
        compare(p.getListItem(5), undefined)
        compare(p.getTransListItemValue(5, "name"), "")
        verify(p.getListItem(1) !== undefined)
        compare(p.getTransListItemValue(1, "total"), "21")
        // the highlighted good and a highlighted total in the highlight colour
        var row1 = findChild(p, "goodsRow_1")
        compare(String(findChild(row1, "goodsName").color), "#ffc619")
        compare(String(findChild(findChild(p, "goodsRow_0"), "goodsName").color), "#ffffff")
        compare(String(findChild(p, "receiptTotal").color), "#ffffff")
        p.totalHighlight = true
        compare(String(findChild(p, "receiptTotal").color), "#ffc619")
        verify(!findChild(p, "truncatedStrip").visible)
    }

    // A goods column is as wide as its widest value up to 200 px; longer names are cut in the middle.
    function test_goods_column_widths() {
        var longName = "Extra large family pack of assorted chocolate biscuits with cream"
        var p = createTemporaryObject(panelComponent, tc, { mdTransInfo: [{ name: "Tea", number: "1", total: "2" },
                                                                          { name: longName, number: "12", total: "3" }] })
        var g = findChild(p, "goodsInfo")
        var nameText = findChild(findChild(p, "goodsRow_1"), "goodsName")
        verify(nameText.implicitWidth > 200)
        compare(g.nameWidth, 200)
        compare(nameText.width, 200)
        compare(nameText.elide, Text.ElideMiddle)
        verify(nameText.truncated)
        compare(findChild(findChild(p, "goodsRow_1"), "goodsNumber").x, 200 + 30)
        // a short list keeps the header's width
        p.mdTransInfo = [{ name: "Tea", number: "1", total: "2" }]
        verify(g.nameWidth < 200)
        verify(g.nameWidth >= Math.ceil(findChild(findChild(p, "goodsRow_0"), "goodsName").implicitWidth) - 1)
    }

    function test_panel_truncated_to_the_maximum() {
        var many = []
        for (var i = 0; i < 30; ++i)
            many.push({ name: "Good " + i, number: "1", total: "1", highlight: false })
        var p = createTemporaryObject(panelComponent, tc, { mdTransInfo: many, maxPanelHeight: 400 })
        verify(p.naturalHeight > 400)
        compare(p.height, 400)
        var g = findChild(p, "goodsInfo")
        var basic = findChild(p, "basicInfo")
        var payment = findChild(p, "paymentInfo")
        compare(g.height, 400 - basic.height - payment.height - 80 - 50)
        var strip = findChild(p, "truncatedStrip")
        verify(strip.visible)
        compare(strip.height, 30)
        compare(strip.y + strip.height, g.height)
        compare(findChild(p, "goodsList").height, g.height - 30 - findChild(p, "goodsList").y)
        p.maxPanelHeight = -1
        verify(!strip.visible)
        compare(p.height, p.naturalHeight)
    }
}
