import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView"
import "qrc:/Kesl2/MainTab/TabContent/EventSearchView/DetailPanel"
import "../common"
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../StreamFixtureFakes.js" as StreamFixtureFakes
import "ResultTableFixtures.js" as Fx

// The event search tab's detail panel over an event row: the device's picture at the event's time
// from a scripted retriever, the tile that plays the device from that time (camera C_2, recorded at
// Loc40 from 10:00 to 10:30 in the stream fixture), its play and pause buttons, and the play panel
// a double click opens.
TestCase {
    id: tc
    name: "EventDetailPanel"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property var plugins: ({ interval: IntervalSearchPlugin, bookmark: BookmarkPlugin,
                                      event: TimelineEventSearchPlugin })

    FixtureMainPanel { id: fixturePanel }
    Component { id: viewComponent; EventSearchView { uid: "tab-detail"; width: 1280; height: 800 } }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: scriptedRetriever; ScriptedRetriever {} }

    function init() {
        var models = PanelSuite.prepare(fixturePanel, fm)
        verify(fixturePanel.decorate(models.location, { "C_2": { locationRole: "Loc40" } }), "C_2 at Loc40")
        benchControl.setContextProperty("uifEnv", true)
        mouseMove(tc, 1, 1)
    }
    function cleanup() { fixturePanel.unload() }

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    function spy(target, name) { return createTemporaryObject(spyComponent, tc, { target: target, signalName: name }) }
    function rows() {
        return { kind: "searchEvent", items: [
            { stationName: "Station 1", deviceName: "Camera 2", deviceID: "C_2", eventType: 1, time: "2026-01-05 10:00:05",
              timestamp: at("10:00:05"), description: "Motion at the door" },
            { stationName: "Station 1", deviceName: "Door sensor", deviceID: "", eventType: 2, time: "2026-01-05 10:01:00",
              timestamp: at("10:01:00"), description: "Door opened" },
            { stationName: "Station 2", deviceName: "Camera 3", deviceID: "C_3", eventType: 3, time: "2026-01-05 10:02:00",
              timestamp: at("10:02:00"), description: new Array(60).join("a long description ") }
        ] }
    }
    // The tab (general flavour) whose detail panel reads `rows()` and asks the scripted retriever.
    function makeTab(answer) {
        var tab = createTemporaryObject(viewComponent, tc)
        verify(tab)
        tryVerify(function () { return tab.flavourView !== null })
        var detail = tab.flavourView.detailPanel
        detail.slideDuration = 0
        detail.retriever = scriptedRetriever
        tryVerify(function () { return detail.snapshotView.retrieverItem !== null })
        detail.snapshotView.retrieverItem.answer = answer === undefined ? Fx.picture : answer
        detail.model = modelFixture.build(rows())
        detail.logic = { getDisplayText: function (role, value) { return role === ModelRoles.eventType ? "Type " + value : value } }
        var cells = {}
        cells[detail.viewCell.uid] = "Loc40"
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, cells)
        StreamFixtureFakes.useTimelineModels(fm, modelFixture, plugins, cells)
        return tab
    }
    function advance(ms) {
        for (var done = 0; done < ms; done += 40) {
            fm.advance(Math.min(40, ms - done))
            wait(0)
        }
    }
    function hoverPicture(view) { mouseMove(view, view.width / 4, view.height / 4) }

    // A row's event: texts, the picture asked for without storing at the picture's height, the
    // ring until the answer, then the picture or the no-recording cover; the view is told to play.
    function test_update_panel_data() {
        return [
            { tag: "picture", row: 0, answer: Fx.picture, asked: true, mode: "snapshot", title: "Station 1 - Camera 2", type: "Type 1" },
            { tag: "no picture", row: 0, answer: "", asked: true, mode: "noRecording", title: "Station 1 - Camera 2", type: "Type 1" },
            { tag: "no device", row: 1, answer: Fx.picture, asked: false, mode: "noRecording", title: "Station 1 - Door sensor", type: "Type 2" }
        ]
    }
    function test_update_panel(data) {
        var tab = makeTab(data.answer)
        var detail = tab.flavourView.detailPanel
        var view = detail.snapshotView
        var played = spy(tab.flavourView, "playbackVideo")
        var item = rows().items[data.row]
        detail.openPanel(data.row)
        verify(detail.isOpened)
        compare(played.count, 1)
        compare([played.signalArguments[0][0], played.signalArguments[0][1]], [item.deviceID, item.timestamp])
        compare(findChild(detail, "detailStationDevice").text, data.title)
        compare(findChild(detail, "detailEventType").text, data.type)
        compare(findChild(detail, "detailDescription").text, item.description)
        compare(findChild(detail, "detailTime").text, item.time)
        compare(findChild(view, "detailViewCell").visible, false)
        var calls = view.retrieverItem.calls
        compare(calls.length, data.asked ? 1 : 0)
        if (data.asked) {
            compare([calls[0].nodeID, calls[0].height, calls[0].timestamp, calls[0].store], [item.deviceID, 235, item.timestamp, false])
            compare(view.mode, "loading")
            verify(findChild(view, "detailSnapshotLoading").visible)
        }
        tryCompare(view, "mode", data.mode)
        verify(!findChild(view, "detailSnapshotLoading").visible)
        compare(findChild(view, "detailNoRecording").visible, data.mode === "noRecording")
        compare(findChild(view, "detailSnapshot").visible, data.mode === "snapshot")
        // hovering offers play only with a device
        hoverPicture(view)
        tryCompare(view, "hovered", true)
        compare(view.playButtonShown, item.deviceID !== "")
        compare(view.pauseButtonShown, false)
    }

    // Texts keep at most two lines, elided.
    function test_texts_keep_two_lines() {
        var tab = makeTab()
        var detail = tab.flavourView.detailPanel
        detail.openPanel(2)
        var text = findChild(detail, "detailDescription")
        compare(text.lineCount, 2)
        verify(text.truncated)
        verify(text.height < 3 * text.font.pixelSize * 1.5)
    }

    // Playing: the picture gives way to a layout tile without play-type, thumbnail or smart-search
    // controls, playing the device from the event's time; pause while it plays, play after a pause.
    function test_open_panel_and_play() {
        var tab = makeTab()
        var detail = tab.flavourView.detailPanel
        var view = detail.snapshotView
        var cell = detail.viewCell
        var played = spy(tab.flavourView, "playbackVideo")
        detail.openPanelAndPlay(0)
        compare(played.count, 2, "the update and the play")
        compare(view.mode, "playing")
        verify(cell.visible)
        compare([cell.nodeID, cell.startTimestamp], ["C_2", at("10:00:05")])
        compare([cell.playTypeCtrlVisible, cell.showThumbnailCtrl, cell.showSmartSearch], [false, false, false])
        verify(cell.showServerTime)
        advance(200)
        tryCompare(cell, "playState", KvViewCellPlayState.playing)
        verify(!cell.isLive)
        verify(tab.timelinePanel.visible)
        hoverPicture(view)
        tryCompare(view, "pauseButtonShown", true)
        compare(view.playButtonShown, false)
        mouseClick(view.pauseButton)
        advance(80)
        tryCompare(cell, "playState", KvViewCellPlayState.paused)
        tryCompare(view, "playButtonShown", true)
        compare(view.pauseButtonShown, false)
        mouseClick(view.playButton)
        advance(200)
        tryCompare(cell, "playState", KvViewCellPlayState.playing)
        // a new row stops and hides the tile
        detail.updatePanel(2)
        compare(view.mode, "loading")
        verify(!cell.visible)
        compare(cell.nodeID, "")
    }

    // A double click on the picture opens the play panel on that device and time; closing it
    // clears the flag; its thumbnail search closes it and goes to the view model.
    function test_double_click_opens_the_play_panel() {
        var tab = makeTab()
        var detail = tab.flavourView.detailPanel
        var view = detail.snapshotView
        var vm = tab.viewModel
        var thumbs = spy(vm, "showThumbnailSearchPanel")
        detail.openPanel(1)
        mouseDoubleClickSequence(view, view.width / 4, view.height / 4)
        verify(!vm.showEventPlayPanel, "no device, no play panel")
        detail.openPanel(0)
        tryCompare(view, "mode", "snapshot")
        mouseDoubleClickSequence(view, view.width / 4, view.height / 4)
        verify(vm.showEventPlayPanel)
        var player = tab.playPanel
        verify(player.visible)
        compare([player.nodeID, player.viewCell.startTimestamp], ["C_2", at("10:00:05")])
        player.closed()
        verify(!vm.showEventPlayPanel)
        verify(!player.visible)
        vm.openPlayPanel("C_2", at("10:00:10"))
        verify(player.visible)
        compare(player.viewCell.startTimestamp, at("10:00:10"))
        player.openThumbnailSearchPanel("C_2", at("10:00:12"), Qt.size(1920, 1080))
        verify(!vm.showEventPlayPanel)
        verify(!player.visible)
        compare(thumbs.count, 1)
        compare([thumbs.signalArguments[0][0], thumbs.signalArguments[0][1]], ["C_2", at("10:00:12")])
    }
}
