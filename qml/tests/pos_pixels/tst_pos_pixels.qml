import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Playback/POSSearch"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPOSInfoCover"
import "../common/Pixels.js" as Pixels
import "../pos/PosFixture.js" as Fx

// The point-of-sale views as drawn: the search side with grouped results and the paging row, the
// receipt window, a cell's receipt with a highlighted good and total, and a receipt cut to the cell.
TestCase {
    id: tc
    name: "POSPixels"
    width: 1400
    height: 820
    visible: true
    when: windowShown

    // the cell's picture under the receipt
    readonly property color picture: "#3ca050"

    Rectangle { id: scene; anchors.fill: parent; color: "#232629" }
    Component {
        id: panelComponent
        POSSearchPanel { width: 525; height: 800 }
    }
    Component {
        id: cellComponent
        Rectangle {
            property alias cover: cover
            width: 800
            height: 600
            color: tc.picture
            ViewCellPOSInfoCover { id: cover; anchors.fill: parent; nodeID: "C_1" }
        }
    }

    readonly property var goods: [{ name: "Green tea", number: "2", total: "4", highlight: false },
                                  { name: "Rye bread", number: "1", total: "21", highlight: true },
                                  { name: "Milk", number: "3", total: "6", highlight: false }]

    function init() {
        Fx.prepare()
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() { POSManagerPlugin.returns = {} }

    // The receipt colour over the picture: black at 80 % over it.
    function over(c) {
        var ch = Pixels.channels(c)
        return Qt.rgba(ch[0] * 0.2 / 255, ch[1] * 0.2 / 255, ch[2] * 0.2 / 255, 1)
    }

    function test_search_side_with_groups_and_paging() {
        Fx.useTransactions([Fx.transaction("P1", "Register 1", "N1001", 12.5, Fx.at(0, 9, 0, 0)),
                            Fx.transaction("P2", "Register 2", "N1002", 7, Fx.at(0, 11, 30, 0)),
                            Fx.transaction("P1", "Register 1", "N0990", 3.2, Fx.at(1, 18, 5, 0))])
        var p = createTemporaryObject(panelComponent, scene)
        POSManagerPlugin.emitNow("retrievePOSMachineListResponded", true, Fx.machines(2))
        POSManagerPlugin.hasNextPage = true
        tryVerify(function () { return findChild(p, "posGroupTitle_1") !== null })
        benchControl.waitForFrame(p)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("pos_search_side"))
        var next = findChild(p, "posNextPage")
        compare(Pixels.mismatch(image, scene, next, 4, 4, _GProperty_.posSrchPanel.pageBtnColor), "")
        var title = findChild(p, "posGroupTitle_0")
        verify(Pixels.anyNear(image, scene, title, 0, 0, title.paintedWidth, title.height, "#ffffff", 40))
        var row = findChild(p, "posRow_0_0")
        verify(Pixels.anyNear(image, scene, row, 0, 0, row.width, row.height, "#e6e6e6", 40))
    }

    function test_receipt_window() {
        Fx.useTransactions([Fx.transaction("P1", "Register 1", "N1001", 12.5, Fx.at(0, 9, 0, 0),
                                           [{ Name: "Green tea", Number: "2", Total: "4" },
                                            { Name: "Rye bread", Number: "1", Total: "8.5" }])])
        var p = createTemporaryObject(panelComponent, scene)
        POSManagerPlugin.emitNow("retrievePOSMachineListResponded", true, Fx.machines(2))
        tryVerify(function () { return findChild(p, "posRow_0_0") !== null })
        mouseClick(findChild(p, "posRow_0_0"), 20, 10, Qt.RightButton)
        p.menu.optionSelected(true, 0)
        var w = p.receiptWindow
        verify(w.visible)
        compare([w.width, w.height], [400, 450])
        var info = w.receipt
        var name = findChild(findChild(info, "goodsRow_1"), "goodsName")
        // the window's first frames may come before its content is drawn: a few frames are grabbed
        var image = null
        var drawn = false
        for (var i = 0; i < 10 && !drawn; ++i) {
            benchControl.waitForFrame(w.contentItem, 2000)
            image = grabImage(w.contentItem)
            drawn = Pixels.anyNear(image, w.contentItem, name, 0, 0, name.width, name.height, "#ffffff", 30)
        }
        verify(drawn)
        image.save(benchControl.screenshotPath("pos_receipt_window"))
        // the receipt panel darkens the window under it
        var panelPx = Pixels.channels(Pixels.pixelOf(image, w.contentItem, info, 6, info.height - 6))
        var windowPx = Pixels.channels(image.pixel(5, w.height / 2))
        verify(panelPx[0] + panelPx[1] + panelPx[2] < (windowPx[0] + windowPx[1] + windowPx[2]) * 0.7,
               panelPx + " over " + windowPx)
        w.close()
    }

    function test_cell_with_a_receipt() {
        var cell = createTemporaryObject(cellComponent, scene, { x: 20, y: 20 })
        tryVerify(function () { return cell.cover.cover !== null })
        POSManagerPlugin.emitNow("transaction", "P1", "C_1", "N1001", "2026/12/14 12:00:05", 31, true, goods, "Ann", 40, 9)
        var panel = cell.cover.cover.panel
        verify(panel !== null)
        benchControl.waitForFrame(cell)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("pos_cell_receipt"))
        compare(Pixels.mismatch(image, scene, panel, 5, panel.height / 2, over(tc.picture), 6), "")
        compare(Pixels.mismatch(image, scene, cell, 700, 500, tc.picture), "")
        var good = findChild(panel, "goodsRow_1")
        var name = findChild(good, "goodsName")
        verify(Pixels.anyNear(image, scene, name, 0, 0, name.paintedWidth, name.height, "#ffc619", 24))
        verify(!Pixels.anyNear(image, scene, findChild(findChild(panel, "goodsRow_0"), "goodsName"), 0, 0,
                               name.paintedWidth, name.height, "#ffc619", 24))
        var total = findChild(panel, "receiptTotal")
        verify(Pixels.anyNear(image, scene, total, 0, 0, total.paintedWidth, total.height, "#ffc619", 24))
    }

    function test_truncated_receipt() {
        var cell = createTemporaryObject(cellComponent, scene, { x: 20, y: 20, width: 600, height: 400 })
        tryVerify(function () { return cell.cover.cover !== null })
        var many = []
        for (var i = 0; i < 20; ++i)
            many.push({ name: "Good " + (i + 1), number: "1", total: String(i + 1), highlight: i === 0 })
        POSManagerPlugin.emitNow("transaction", "P1", "C_1", "N1002", "2026/12/14 12:00:09", 210, false, many, "Ann", 250, 40)
        var panel = cell.cover.cover.panel
        verify(panel !== null)
        compare(panel.height, cell.cover.maxPanelHeight)
        var mark = findChild(panel, "truncatedMark")
        verify(mark.visible)
        tryCompare(mark, "status", Image.Ready)
        benchControl.waitForFrame(cell)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("pos_cell_receipt_truncated"))
        verify(Pixels.anyNear(image, scene, mark, 0, 0, mark.width, mark.height, "#ffffff", 40))
        compare(Pixels.mismatch(image, scene, panel, 5, panel.height - 5, over(tc.picture), 6), "")
        compare(Pixels.mismatch(image, scene, cell, 590, 390, tc.picture), "")
    }
}
