import QtQuick 2.15
import QtTest 1.2
import com.korvane.tollavine 1.0
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Playback/POSSearch"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "PosFixture.js" as Fx

// The point-of-sale search over the fixture topology and a real transaction model: the criteria,
// searching, grouping, playing, paging and the receipt.
TestCase {
    id: tc
    name: "POSSearch"
    width: 900
    height: 760
    visible: true
    when: windowShown

    Component {
        id: panelComponent
        POSSearchPanel { width: 525; height: 740 }
    }
    Component { id: spyComponent; SignalSpy {} }
    // Stands for a layout panel's drop area: it takes the drags of the side panel.
    Component {
        id: dropComponent
        DropArea {
            x: 560; y: 100; width: 300; height: 300
            keys: [LogicalTreeDragAndDrop.key]
            onDropped: drop.accept()
        }
    }

    function init() {
        Fx.prepare()
        mouseMove(tc, tc.width - 1, tc.height - 1)
    }
    function cleanup() { POSManagerPlugin.returns = {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function makePanel(rows) {
        Fx.useTransactions(rows || [])
        var p = createTemporaryObject(panelComponent, tc)
        verify(p !== null)
        return p
    }
    // The panel with machines P1..Pn loaded (all selected) and the station chosen, if any.
    function loaded(rows, n, station) {
        var p = makePanel(rows)
        if (station !== undefined) {
            p.criteria.stationBox.opened = true
            var row = p.criteria.stationBox.dropList.getAllIDList().indexOf(station)
            verify(row >= 0, station)
            chooseRow(p.criteria.stationBox, row)
            compare(p.criteria.relayPath, station)
        }
        POSManagerPlugin.emitNow("retrievePOSMachineListResponded", true, Fx.machines(n || 3))
        return p
    }
    // Clicks a row of an open box once the list shows it.
    function chooseRow(box, row) {
        tryVerify(function () { return box.dropList.listInfo.itemAtIndex(row) !== null })
        box.clickRow(row + box.headerRowCount)
    }
    function searches() {
        return POSManagerPlugin.callsOf("searchTransactions").map(function (c) { return c.args })
    }
    function rowItem(p, g, r) {
        var item = findChild(p, "posRow_" + g + "_" + r)
        verify(item !== null, "row " + g + "/" + r)
        return item
    }

    function test_station_box() {
        var p = makePanel()
        var box = p.criteria.stationBox
        compare(POSManagerPlugin.callsOf("retrievePOSMachineList").map(function (c) { return c.args }), [[""]])
        compare(box.dropList.getAllIDList(), [""])
        compare(box.txtInfo.text, "Root Station")
        mouseClick(box)
        verify(box.opened)
        compare(box.dropList.getNameList(), ["Root Station", "Station 1", "Station 2", "Station 3"])
        compare(box.selectedIds, [""])

        POSManagerPlugin.emitNow("retrievePOSMachineListResponded", true, Fx.machines(2))
        compare(p.criteria.mdPosMachine.count, 2)
        var chosen = spy(p.criteria, "stationSelected")
        chooseRow(box, box.dropList.getAllIDList().indexOf("S_2"))
        verify(!box.opened)
        compare(chosen.signalArguments[0][0], "S_2")
        compare(POSManagerPlugin.callsOf("retrievePOSMachineList")[1].args, ["S_2"])
        compare(p.criteria.mdPosMachine.count, 0)
        compare(box.txtInfo.text, "Station 2")
        compare(p.criteria.relayPath, "S_2")
    }

    function test_station_choice_clears_results() {
        var ts = Fx.at(0, 12, 0, 5)
        var p = loaded([Fx.transaction("P1", "Register 1", "N1", 5, ts)], 2)
        compare(p.posTransCount, 1)
        p.criteria.stationBox.opened = true
        chooseRow(p.criteria.stationBox, 1)
        compare(p.posTransCount, 0)
        verify(!p.criteria.searchEnabled)
    }

    function test_machine_box_warns_without_machines() {
        var p = loaded([], 3)
        var box = p.criteria.machineBox
        var warning = findChild(p, "posNoMachineWarning")
        compare(box.txtInfo.text, "All POS")
        verify(p.criteria.searchEnabled)
        verify(p.criteria.searchButton.enabled)
        mouseClick(box)
        verify(box.opened)
        box.clickRow(0) // the select-all row clears them all
        verify(!warning.visible)
        box.opened = false
        verify(warning.visible)
        compare(warning.text, "Select at least one POS")
        verify(!p.criteria.searchButton.enabled)
        mouseClick(box)
        chooseRow(box, 1)
        verify(!warning.visible)
        verify(p.criteria.searchButton.enabled)
        // an invalid time range disables the search as well
        var f = p.criteria.timeFilter
        f.openPanel()
        var setting = findChild(f.settingPanel, "dateTimePeriodSetting")
        var pair = setting.getDateTime()
        setting.setDateTime(pair.sDate, "12:00:00", pair.sDate, "12:00:00")
        setting.endTimePicker.setTime("11:00:00")
        verify(!f.isValid)
        verify(!p.criteria.searchButton.enabled)
    }

    // The machine list opens inside the panel: above the box when below is too short, with fewer
    // rows when neither side holds six.
    function test_machine_list_stays_inside_the_panel() {
        var p = loaded([], 20)
        var box = p.criteria.machineBox
        var bottom = box.mapToItem(p, 0, box.height).y
        p.height = bottom + 100
        var list = findChild(p, "dropDownPanel")
        function inside() {
            var top = list.mapToItem(p, 0, 0).y
            return top >= 0 && top + list.height <= p.height
        }
        box.opened = true
        verify(list.visible)
        verify(inside(), "list at " + list.mapToItem(p, 0, 0).y + " height " + list.height + " in " + p.height)
        verify(!box.upsideDown)
        box.opened = false
        // made smaller while closed: the list opens above, where there is more room now
        p.height = bottom + 40
        box.opened = true
        verify(inside(), "list at " + list.mapToItem(p, 0, 0).y + " height " + list.height + " in " + p.height)
        verify(box.upsideDown)
        verify(list.height >= box.dropList.itemHeight)
        box.opened = false
    }

    function test_search_sends_the_criteria() {
        var p = loaded([], 3)
        mouseClick(p.criteria.searchButton)
        var s = searches()
        compare(s.length, 1)
        var c = p.criteria.getCriteria()
        compare(s[0], [["P1", "P2", "P3"], [], [], c.startTS, c.endTS, 100, 0, Tollavine.TransactionField_Time, "", false])
        verify(c.endTS > c.startTS)
        compare(framework.logs.filter(function (l) { return l.module === "POS search" }).map(function (l) { return l.text }),
                ["Page : 0, type: " + Tollavine.TransactionField_Time + ", ascending ? false"])
        verify(!p.hasPOSQryResp)
        // a failure only marks the answer
        POSManagerPlugin.emitNow("searchTransactionResponded", false)
        verify(p.hasPOSQryResp)
        verify(!p.notFoundShown)
        // a success without rows shows the not-found picture below the criteria
        mouseClick(p.criteria.searchButton)
        verify(!p.hasPOSQryResp)
        POSManagerPlugin.emitNow("searchTransactionResponded", true)
        verify(p.notFoundShown)
        var img = findChild(p, "posNotFound")
        verify(img.visible)
        compare(img.y, p.criteria.height + 200)
        // hiding the panel now starts it over
        p.criteria.highlightSetting.importData([{ field: "Total", keyword: "5" }])
        p.visible = false
        verify(!p.notFoundShown)
        compare(p.criteria.mdPosMachine.count, 0)
        compare(p.criteria.highlightSetting.getSettings(), [])
        compare(p.groupRole, "dateTimeRole")
    }

    function test_filters_and_station_go_into_the_search() {
        var p = loaded([], 2, "S_2")
        p.criteria.highlightSetting.importData([{ field: "ItemName", keyword: "tea" }])
        mouseClick(p.criteria.searchButton)
        var s = searches()[0]
        compare(s[2], [{ field: "ItemName", keyword: "tea" }])
        compare(s[8], "S_2")
    }

    function test_groups_by_date_with_today_and_yesterday() {
        var rows = [Fx.transaction("P1", "Register 1", "N1", 5, Fx.at(0, 9, 0, 0)),
                    Fx.transaction("P2", "Register 2", "N2", 7, Fx.at(0, 11, 0, 0)),
                    Fx.transaction("P1", "Register 1", "N3", 9, Fx.at(0, 10, 0, 0)),
                    Fx.transaction("P1", "Register 1", "N4", 3, Fx.at(1, 8, 0, 0)),
                    Fx.transaction("P2", "Register 2", "N5", 4, Fx.at(3, 8, 0, 0))]
        var p = loaded(rows, 2)
        compare(p.groupRole, "dateTimeRole")
        tryVerify(function () { return findChild(p, "posGroupTitle_2") !== null })
        var titles = [0, 1, 2].map(function (g) { return findChild(p, "posGroupTitle_" + g).text })
        verify(titles.indexOf(Fx.dateText(Fx.at(0, 9, 0, 0)) + " (Today)") >= 0, titles.join("|"))
        verify(titles.indexOf(Fx.dateText(Fx.at(1, 8, 0, 0)) + " (Yesterday)") >= 0, titles.join("|"))
        verify(titles.indexOf(Fx.dateText(Fx.at(3, 8, 0, 0))) >= 0, titles.join("|"))
        var today = titles.indexOf(Fx.dateText(Fx.at(0, 9, 0, 0)) + " (Today)")
        compare([0, 1, 2].map(function (r) { return rowItem(p, today, r).record.transactionNoRole }), ["N2", "N3", "N1"])

        // a group title's tip after the tip delay; leaving hides it
        var tip = findChild(p, "posGroupTip")
        // moved on until the tip shows: the list may still lay its groups out anew under the pointer
        var step = 0
        tryVerify(function () {
            mouseMove(findChild(p, "posGroupTitle_0"), 10 + step++ % 2, 10)
            return tip.visible
        })
        compare(tip.text, titles[0])
        mouseMove(p, p.width - 5, p.height - 100)
        verify(!tip.visible)

        // the columns share the width in proportion; the time keeps its own
        var bar = p.groupBar.groupList
        var shared = p.width - 40 - 90
        compare(bar[3].size.width, 90)
        fuzzyCompare(bar[0].size.width, shared * 140 / 380, 0.01)
        fuzzyCompare(bar[1].size.width, shared * 100 / 380, 0.01)
        fuzzyCompare(bar[0].size.width + bar[1].size.width + bar[2].size.width, shared, 0.01)
        p.width = 700
        fuzzyCompare(bar[0].size.width + bar[1].size.width + bar[2].size.width, 700 - 40 - 90, 0.01)
        compare(bar[3].size.width, 90)
    }

    function test_total_column_twice() {
        var p = loaded([Fx.transaction("P1", "Register 1", "N1", 5, Fx.at(0, 9, 0, 0)),
                        Fx.transaction("P2", "Register 2", "N2", 7, Fx.at(0, 9, 30, 0))], 2)
        mouseClick(p.criteria.searchButton)
        mouseClick(findChild(p.groupBar, "groupCtrl_1"))
        compare(p.groupRole, "totalRole")
        mouseClick(findChild(p.groupBar, "groupCtrl_1"))
        var s = searches()
        compare(s.length, 3)
        compare([s[1][6], s[1][7], s[1][9]], [0, Tollavine.TransactionField_Total, true])
        compare([s[2][6], s[2][7], s[2][9]], [0, Tollavine.TransactionField_Total, false])
        // grouped by total now: one group per total
        tryVerify(function () { return findChild(p, "posGroupTitle_1") !== null })
        var titles = [findChild(p, "posGroupTitle_0").text, findChild(p, "posGroupTitle_1").text].sort()
        compare(titles, ["5", "7"])
        compare(p.getPluginType("nameRole"), Tollavine.TransactionField_POSName)
        compare(p.getPluginType("transactionNoRole"), Tollavine.TransactionField_No)
        compare(p.getPluginType("anythingElse"), Tollavine.TransactionField_Time)
    }

    function test_regrouping_without_results_does_not_search() {
        var p = loaded([], 2)
        mouseClick(findChild(p.groupBar, "groupCtrl_2"))
        compare(p.groupRole, "nameRole")
        compare(searches().length, 0)
    }

    function test_click_plays_from_three_seconds_before_data() {
        return [
            { tag: "server's machine", station: undefined, pos: "P3", want: ["C_3"] },
            { tag: "station's machine", station: "S_2", pos: "P3", want: ["S_2/C_3"] },
            { tag: "unknown machine", station: undefined, pos: "P9", want: null }
        ]
    }
    function test_click_plays_from_three_seconds_before(data) {
        var ts = Fx.at(0, 12, 0, 5)
        var p = loaded([Fx.transaction(data.pos, "Register", "N1", 5, ts)], 3, data.station)
        // choosing the station cleared the results: the search found the row again
        if (data.station !== undefined)
            verify(modelFixture.refill(p.mdTransaction, { kind: "transaction", items: [Fx.transaction(data.pos, "Register", "N1", 5, ts)] }))
        var played = spy(p, "playback")
        tryVerify(function () { return findChild(p, "posRow_0_0") !== null })
        mouseClick(rowItem(p, 0, 0))
        if (data.want === null) {
            compare(played.count, 0)
            return
        }
        compare(played.count, 1)
        compare(played.signalArguments[0][0], PlaybackActionType.playToFill)
        compare(played.signalArguments[0][1], data.want)
        compare(played.signalArguments[0][2], Fx.at(0, 12, 0, 2))
    }

    function test_double_click_plays_once() {
        var p = loaded([Fx.transaction("P1", "Register 1", "N1", 5, Fx.at(0, 12, 0, 5))], 1)
        var played = spy(p, "playback")
        tryVerify(function () { return findChild(p, "posRow_0_0") !== null })
        mouseDoubleClickSequence(rowItem(p, 0, 0))
        compare(played.count, 1)
    }

    function test_drag_plays_in_the_cell_dropped_on() {
        var ts = Fx.at(0, 12, 0, 5)
        var p = loaded([Fx.transaction("P2", "Register 2", "N1", 5, ts)], 3)
        var drop = createTemporaryObject(dropComponent, tc)
        var played = spy(p, "playback")
        tryVerify(function () { return findChild(p, "posRow_0_0") !== null })
        var from = rowItem(p, 0, 0).mapToItem(tc, 40, 10)
        mousePress(tc, from.x, from.y)
        for (var i = 1; i <= 10; ++i)
            mouseMove(tc, from.x + (700 - from.x) * i / 10, from.y + (250 - from.y) * i / 10)
        mouseRelease(tc, 700, 250)
        compare(played.count, 1)
        compare(played.signalArguments[0][0], PlaybackActionType.playToReplace)
        compare(played.signalArguments[0][1], ["C_2"])
        compare(played.signalArguments[0][2], ts - 3000)
        // dropped beside the area: nothing plays
        mousePress(tc, from.x, from.y)
        for (i = 1; i <= 10; ++i)
            mouseMove(tc, from.x + 20 * i, from.y + 5)
        mouseRelease(tc, from.x + 200, from.y + 5)
        compare(played.count, 1)
    }

    function test_paging_buttons_follow_the_plugin() {
        var p = loaded([Fx.transaction("P1", "Register 1", "N1", 5, Fx.at(0, 9, 0, 0))], 1)
        var pager = findChild(p, "posPager")
        verify(!pager.visible)
        POSManagerPlugin.hasNextPage = true
        verify(pager.visible)
        var prev = findChild(p, "posPrevPage")
        var next = findChild(p, "posNextPage")
        verify(!prev.enabled)
        verify(next.enabled)
        compare(prev.width, p.width / 2)
        mouseClick(next)
        compare(searches()[0][6], 1)
        compare(p.page, 1)
        POSManagerPlugin.hasPrevPage = true
        POSManagerPlugin.hasNextPage = false
        verify(prev.enabled)
        verify(!next.enabled)
        mouseClick(next)
        compare(searches().length, 1)
        mouseClick(prev)
        compare(searches()[1][6], 0)
    }

    function test_receipt_details() {
        var ts = Fx.at(0, 12, 0, 5)
        var p = loaded([Fx.transaction("P1", "Register 1", "N77", 25, ts,
                                       [{ Name: "Tea", Number: "2", Total: "4" }, { Name: "Bread", Number: "1", Total: "21" }])], 1)
        tryVerify(function () { return findChild(p, "posRow_0_0") !== null })
        mouseClick(rowItem(p, 0, 0), 20, 10, Qt.RightButton)
        verify(p.menu.visible)
        compare(p.menu.menuModel[0].text, "Receipt details")
        // the receipt's window is made when it first shows
        compare(p.receiptWindow, null)
        p.menu.optionSelected(true, 0)
        verify(!p.menu.visible)
        var w = p.receiptWindow
        verify(w.visible)
        compare(w.title, "Receipt details")
        compare(w.width, 400)
        compare(w.height, 450)
        var r = w.receipt
        compare([r.transNo, r.dateTimeStr, r.cashier, r.total, r.payment, r.change], ["N77", Fx.dateText(ts), "Ann", 25, 35, 10])
        compare(r.getTransNum(), 2)
        compare(r.getTransListItemValue(1, "name"), "Bread")
        compare(r.getTransListItemValue(1, "highlight"), false)
        w.close()
    }

    function test_menu_without_host() {
        var p = makePanel()
        framework.clearRecords()
        p.menu.hostItem = null
        verify(!p.menu.openAt(Qt.point(10, 10)))
        verify(!p.menu.visible)
        compare(framework.logs, [{ level: 3, text: "POS search menu without target host, so can't be opened",
                                   category: "UI", module: "POS Search Menu" }])
    }

    function test_failed_machine_list_changes_nothing() {
        var p = loaded([], 2)
        POSManagerPlugin.emitNow("retrievePOSMachineListResponded", false, [])
        compare(p.criteria.mdPosMachine.count, 2)
        verify(p.criteria.searchEnabled)
    }
}
