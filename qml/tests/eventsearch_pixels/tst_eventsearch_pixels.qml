import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import KExtension.Preferences 1.0
import KeslHarness 1.0
import "qrc:/Kesl2/Common/Table/ResultTableViewer"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "../StreamFixtureFakes.js" as StreamFixtureFakes
import "../common/Pixels.js" as Pixels
import "../eventsearch"
import "../eventsearch/ResultTableFixtures.js" as Fx

// Screenshots with colour checks: a result table with a highlighted row, a picture cell, two
// framed rows and a sort arrow; the state panel in its four states for the log and alarm tables;
// the event search tab with the detail panel over an event's picture and the playing tile's
// timeline slid in.
TestCase {
    id: tc
    name: "EventSearchPixels"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#2b3033" }

    function save(image, name) { image.save(benchControl.screenshotPath(name)) }

    ResultTableViewer {
        id: table
        x: 20; y: 20; width: 640; height: 330
        TableViewColumn { role: "stationName"; title: "Station"; width: 150 }
        TableViewColumn { role: "deviceName"; title: "Device"; width: 150 }
        TableViewColumn { role: "description"; title: "Description"; width: 200 }
        TableViewColumn { role: "time"; title: "Time"; width: 120 }
    }

    Grid {
        id: panels
        x: 440; y: 360
        columns: 4
        spacing: 4
        Repeater {
            model: [ResultTableType.log, ResultTableType.alarmSearch]
            delegate: Repeater {
                property int tableType: modelData
                model: ["standby", "searching", "done", "notFound"]
                delegate: Rectangle {
                    objectName: "panel_" + tableType + "_" + modelData
                    width: 200; height: 170
                    color: "#1f2326"
                    StatePanel { anchors.fill: parent; type: tableType; state: modelData }
                }
            }
        }
    }

    Component { id: tabComponent; EventSearchView { uid: "tab-px"; width: 1280; height: 720 } }
    Component { id: retrieverComponent; ScriptedRetriever { answer: Fx.picture } }

    function test_1_result_table() {
        var chosen = [1, 4]
        table.viewModel = { isSelected: function (row) { return chosen.indexOf(row) >= 0 } }
        table.logic = Fx.fullLogic([2])
        table.model = modelFixture.build(Fx.events(7, function (i) { return i === 3 }))
        benchControl.waitForFrame(table)
        mouseClick(table.getTitleItem(1))
        compare(table.sortingColumn, 1)
        var arrow = Fx.find(table.getTitleItem(1), "tableSortArrow")
        tryCompare(arrow, "status", Image.Ready)
        var image = Fx.cellImage(table, 3, 2)
        tryCompare(image, "status", Image.Ready)
        mouseMove(tc, tc.width - 2, tc.height - 2)
        benchControl.waitForFrame(table)
        var img = grabImage(tc)
        save(img, "result_table")

        var highlighted = Fx.cellText(table, 2, 1)
        verify(Pixels.anyNear(img, tc, highlighted, 0, 0, highlighted.contentWidth, highlighted.height, "#f0c210", 40),
               "highlighted text in yellow")
        var plain = Fx.cellText(table, 0, 1)
        verify(!Pixels.anyNear(img, tc, plain, 0, 0, plain.contentWidth, plain.height, "#f0c210", 40),
               "other rows are not yellow")
        var global = Preferences.settings.style.common.globalColor
        for (var r = 0; r < 7; ++r) {
            var frame = Fx.rowPart(table, r, "resultRowFrame")
            var on = chosen.indexOf(r) >= 0
            compare(Pixels.mismatch(img, tc, frame, frame.width / 2, 0, global, 12) === "", on, "frame top of row " + r)
            compare(Pixels.mismatch(img, tc, frame, 0, frame.height / 2, global, 12) === "", on, "frame left of row " + r)
        }
        // the frame sits 2 pixels inside the row
        var row1 = Fx.rowPart(table, 1, "resultRowFrame")
        verify(Pixels.mismatch(img, tc, row1, -1, row1.height / 2, global, 12) !== "")
        // the picture cell: drawn pixels at its left, none at its right
        var pic = Fx.cellImage(table, 3, 2)
        verify(Pixels.anyNear(img, tc, pic, 0, 0, pic.paintedWidth, pic.height, "#666b70", 30), "picture drawn")
        verify(!Pixels.anyNear(img, tc, pic, pic.paintedWidth + 4, 0, pic.width - pic.paintedWidth - 4, pic.height,
                               "#666b70", 30), "picture kept left")
        verify(Pixels.anyNear(img, tc, arrow, 0, 0, arrow.width, arrow.height, "#c5cace", 40), "sort arrow")
        var title = Fx.find(table.getTitleItem(1), "tableTitleText")
        verify(Pixels.anyNear(img, tc, title, 0, 0, title.contentWidth, title.height, "#44a8f4", 40), "sorted title")

        // hovering a row lightens it by the white 10 % cover
        var row5 = Fx.rowPart(table, 5, "resultRowHover")
        var before = Pixels.channels(Pixels.pixelOf(img, tc, row5, row5.width - 10, row5.height / 2))
        mouseMove(table, table.width - 40, table.titleHeight + 5 * table.rowHeight + table.rowHeight / 2)
        tryCompare(row5, "visible", true)
        benchControl.waitForFrame(table)
        var hovered = grabImage(tc)
        save(hovered, "result_table_hover")
        var after = Pixels.channels(Pixels.pixelOf(hovered, tc, row5, row5.width - 10, row5.height / 2))
        for (var c = 0; c < 3; ++c)
            verify(Math.abs(after[c] - (before[c] + (255 - before[c]) * 0.1)) <= 3, "cover " + after + " over " + before)
    }

    function test_2_state_panels() {
        // the rings start as an arc of no length: grown by their first steps
        var rings = [ResultTableType.log, ResultTableType.alarmSearch].map(function (type) {
            return findChild(Fx.find(panels, "panel_" + type + "_searching"), "statePanelLoading")
        })
        tryVerify(function () { return rings.every(function (r) { return r.endAngle !== r.startAngle }) }, 10000, "rings grown")
        verify(benchControl.drawNow(panels), "a frame drawn")
        var img = grabImage(tc)
        save(img, "state_panels")
        ;[ResultTableType.log, ResultTableType.alarmSearch].forEach(function (type) {
            ;["standby", "searching", "done", "notFound"].forEach(function (state) {
                var box = Fx.find(panels, "panel_" + type + "_" + state)
                var drawn = Pixels.anyNear(img, tc, box, 0, 0, box.width, box.height, "#666b70", 20)
                var ring = Pixels.anyNear(img, tc, box, 0, 0, box.width, box.height,
                                          Preferences.settings.style.common.globalColor, 40)
                compare(drawn, state === "standby" || state === "notFound", type + " " + state + " picture")
                compare(ring, state === "searching", type + " " + state + " ring")
            })
        })
    }

    function test_3_event_search_tab() {
        var fm = MediaFixture
        verify(fm.backend === "fixture", "the stream fixture is loaded: " + fm.lastError)
        var tab = createTemporaryObject(tabComponent, tc)
        tryVerify(function () { return tab.flavourView !== null })
        var cells = {}
        cells[tab.flavourView.viewCell.uid] = "Loc1"
        StreamFixtureFakes.useTimelineModels(fm, modelFixture, { interval: IntervalSearchPlugin, bookmark: BookmarkPlugin,
                                                                 event: TimelineEventSearchPlugin }, cells)
        // the detail panel shows an event of C_1: its picture, and the tile's timeline comes in
        var detail = tab.flavourView.detailPanel
        detail.retriever = retrieverComponent
        detail.model = modelFixture.build({ kind: "searchEvent", items: [
            { stationName: "Station 1", deviceName: "Camera 1", deviceID: "C_1", eventType: 1, time: "2026-01-05 10:00:00",
              timestamp: Date.parse("2026-01-05T10:00:00Z"), description: "Motion at the door" }] })
        detail.openPanel(0)
        var picture = Fx.find(detail, "detailSnapshot")
        tryCompare(picture, "status", Image.Ready)
        tryCompare(detail, "slideOffset", 0, 2000)
        tryCompare(tab.timelinePanel, "y", 720 - 140, 2000)
        benchControl.waitForFrame(tab)
        var img = grabImage(tc)
        save(img, "event_search_tab")
        // the tab's own background down to 140 pixels above its bottom, the timeline's below
        var bg = "#141517"
        compare(Pixels.mismatch(img, tc, tab, 640, 720 - 141, bg, 4), "", "the flavour's area ends 140 pixels up")
        verify(Pixels.mismatch(img, tc, tab, 640, 720 - 139, bg, 4) !== "", "the timeline starts 140 pixels up")
        verify(Pixels.mismatch(img, tc, tab, 640, 719, bg, 4) !== "", "the timeline reaches the bottom")
        var box = Fx.find(tab, "eventSearchTypeBox")
        compare(box.width, 320)
        // the panel at the right above the timeline, the picture's drawing inside its 235-pixel area
        var area = Fx.find(detail, "detailSnapshotView")
        compare(area.height, 235)
        verify(Pixels.anyNear(img, tc, picture, 0, 0, picture.width, picture.height, "#666b70", 30), "the event's picture")
        compare(Pixels.mismatch(img, tc, area, 2, 2, "#000000", 8), "", "the picture keeps its aspect on black")
        var panelBottom = detail.mapToItem(tab, 0, detail.height).y
        compare(panelBottom, 720 - 140)
        verify(Pixels.mismatch(img, tc, detail, detail.width - 4, detail.height - 4, "#1f2326", 4) === "", "the panel's colour")
        var text = Fx.find(detail, "detailStationDevice")
        compare(text.text, "Station 1 - Camera 1")
        verify(Pixels.anyNear(img, tc, text, 0, 0, text.contentWidth, text.height, "#c5cace", 60), "the panel's text")
    }
}
