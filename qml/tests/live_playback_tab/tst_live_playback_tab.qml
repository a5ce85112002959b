import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/VideoPanel"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/Playback/TimelinePanel/Controls/EventControl"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "../StreamFixtureFakes.js" as StreamFixtureFakes

// The live and playback tab with its real panels: what a camera from the side panel plays in each
// mode, single views and alarms, views, tours, the focused cell, the timeline, the toolbar, the
// joystick, full screen and the standalone start.
TabTestCase {
    id: tc
    name: "LivePlaybackTab"

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    // Plays C_1 and C_5 back from 10:00:30 with the view synchronised.
    function synchronise(tab) {
        tab.loadTimeline()
        tab.videoPanel.playback_Fill(["C_1", "C_5"], at("10:00:30"))
        var uids = {}
        tab.videoPanel.getAllViewCells().forEach(function (c) {
            if (c.nodeID === "C_1") uids[c.uid] = "Loc1"
            if (c.nodeID === "C_5") uids[c.uid] = "Loc5"
        })
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, uids)
        tab.videoPanel.selectCell(0)
        fm.advance(200)
        wait(0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        tab.timeline.redirectSynchronousButtonClick()
        verify(tab.mediator.syncPBGroup.isSync)
    }

    // ---- playing from the side panel

    function test_play_from_the_side_panel_data() {
        return [
            { tag: "synchronised, fill", sync: true, replace: false, from: "indicator" },
            { tag: "synchronised, replace", sync: true, replace: true, from: "indicator" },
            { tag: "default playback, fill", defaultPlayback: true, replace: false, from: "now-30" },
            { tag: "default playback, replace", defaultPlayback: true, replace: true, from: "now-30" },
            { tag: "default live, fill", replace: false, from: "live" },
            { tag: "default live, replace", replace: true, from: "live" },
            { tag: "live-only, fill", props: { isLiveOnly: true }, replace: false, from: "live" },
            { tag: "live-only, replace", props: { isLiveOnly: true }, replace: true, from: "live" },
            { tag: "playback-only, fill", props: { isPlaybackOnly: true }, replace: false, from: "now-30" },
            { tag: "playback-only, replace", props: { isPlaybackOnly: true }, replace: true, from: "now-30" },
        ]
    }
    function test_play_from_the_side_panel(row) {
        var tab = makeTab(row.props)
        if (row.defaultPlayback)
            tab.tabModel.setDefaultPlaybackMode()
        if (row.sync)
            synchronise(tab)
        // a drop lands on the cell under the pointer: cell 3
        tab.videoPanel.curLayoutObj.draggingHoverCellIdx = 3
        tab.sidePanel.liveviewPlayLive(row.replace ? PlayLiveActionType.playToReplace : PlayLiveActionType.playToFill, ["C_3"])
        verify(tab.timeline !== null, "the timeline is made first")
        var idx = row.replace ? 3 : (row.sync ? 2 : 0)
        var c = cell(tab, idx)
        compare(c.nodeID, "C_3")
        compare(c.isLive, row.from === "live")
        if (row.from === "indicator")
            verify(near(c.startTimestamp, tab.timeline.indicatorTimestamp, 1000), c.startTimestamp + " " + tab.timeline.indicatorTimestamp)
        else if (row.from === "now-30")
            verify(near(c.startTimestamp, Date.now() - 30000, 3000), String(c.startTimestamp))
        // the others stay as they were
        compare(nodeIDs(tab).filter(function (n) { return n === "C_3" }).length, 1)
    }

    function test_single_view_and_point_of_sale_data() {
        return [
            { tag: "single view, fill", call: "single", expect: [1, "C_2", true] },
            { tag: "point of sale, fill", call: "pos", replace: false, expect: [1, "C_2", false] },
            { tag: "point of sale, replace", call: "pos", replace: true, expect: [2, "C_2", false] },
        ]
    }
    function test_single_view_and_point_of_sale(row) {
        var tab = makeTab()
        tab.playCamera(["C_1"])
        tab.videoPanel.curLayoutObj.draggingHoverCellIdx = 2
        var t = at("10:00:10")
        if (row.call === "single")
            tab.handlePlaySingleView(PlayLiveActionType.playToFill, ["C_2"])
        else
            tab.sidePanel.posSearchPlayback(row.replace ? PlaybackActionType.playToReplace : PlaybackActionType.playToFill, ["C_2"], t)
        var c = cell(tab, row.expect[0])
        compare([c.nodeID, c.isLive], [row.expect[1], row.expect[2]])
        if (row.call === "pos") {
            compare(c.startTimestamp, t)
            verify(tab.timeline !== null && tab.timeline.isOpened)
        } else {
            // the selected cell alone over the whole panel
            verify(near(c.width, tab.videoPanel.curLayoutObj.width, 2), c.width + " " + tab.videoPanel.curLayoutObj.width)
        }
    }

    // ---- single views and alarms

    function test_live_single_view_hides_the_bars() {
        var tab = makeTab()
        tab.switchLiveSingleView({ nodeID: "C_5", streamID: 1000 })
        compare(scheme(tab), one)
        compare(nodeIDs(tab), ["C_5"])
        verify(cell(tab, 0).isLive)
        verify(!tab.toolbarVisible)
        verify(!tab.controlPanelVisible)
        verify(!tab.scaleBar.opened)
    }

    function test_playback_single_view_plays_back_from_the_time() {
        var tab = makeTab()
        tab.switchPlaybackSingleView(["C_1"], at("10:00:20"))
        compare(scheme(tab), one)
        compare([cell(tab, 0).nodeID, cell(tab, 0).isLive, cell(tab, 0).startTimestamp], ["C_1", false, at("10:00:20")])
        verify(tab.timeline.isOpened)
        verify(!tab.toolbarVisible)
    }

    function test_alarm_playback_starts_five_seconds_before() {
        var tab = makeTab()
        tab.playCamera(["C_5"])
        tab.openBookmarkSearch("")
        verify(tab.bookmarkSearch.isOpened)
        tab.handleAlarmNotifyPlayback("C_2", at("10:00:40"))
        verify(!tab.bookmarkSearch.isOpened)
        verify(tab.timeline.isOpened)
        compare([cell(tab, 1).nodeID, cell(tab, 1).isLive, cell(tab, 1).startTimestamp], ["C_2", false, at("10:00:35")])
    }

    // ---- views

    function test_switch_view_data() {
        return [
            { tag: "four cells", id: "V_1", rects: grid4, cams: ["C_1", "C_2", "C_3", "C_5"], applied: "V_1" },
            { tag: "two cells", id: "V_3", rects: two, cams: ["C_3", "C_1"], applied: "V_3" },
            { tag: "unknown id changes nothing", id: "V_9", rects: one, cams: ["C_2"], applied: "V_2" },
        ]
    }
    function test_switch_view(row) {
        var tab = makeTab()
        verify(tab.switchViewTo("V_2"))
        compare(tab.switchViewTo(row.id), row.id !== "V_9")
        compare(scheme(tab), row.rects)
        compare(nodeIDs(tab), row.cams)
        compare(tab.toolbar.layoutControl.cellRect, row.rects)
        compare(tab.appliedViewId, row.applied)
    }

    function test_switch_view_ends_synchronised_playback() {
        var tab = makeTab()
        synchronise(tab)
        tab.switchViewTo("V_2")
        verify(!tab.mediator.syncPBGroup.isSync)
        compare(nodeIDs(tab), ["C_2"])
    }

    function test_save_view_data() {
        return [
            { tag: "added", success: true, code: 0, open: false, exists: false },
            { tag: "name taken", success: false, code: -2, open: true, exists: true },
        ]
    }
    function test_save_view(row) {
        var tab = makeTab()
        tab.saveViewControl.slideDuration = 0
        tab.switchViewTo("V_3")
        tab.saveCurrentView()
        var d = tab.saveViewControl.saveDialog
        compare(d.viewName, "View 3")
        d.runAction()
        var add = ViewManagerPlugin.callsOf("addView")
        compare(add.length, 1)
        compare(add[0].args[0], "View 3")
        compare(add[0].args[1].layoutType.cellRect, two)
        compare(add[0].args[1].cellsInfo.map(function (c) { return c.nodeID }), ["C_3", "C_1"])
        ViewManagerPlugin.emitNow("addViewResp", row.success, row.code)
        compare(d.visible, row.open)
        compare(d.nameExistsWarning.visible, row.exists)
        d.visible = false
    }

    function test_replace_view_sends_the_current_view() {
        var tab = makeTab()
        tab.saveViewControl.slideDuration = 0
        tab.switchViewTo("V_3")
        tab.replaceCurrentView()
        var d = tab.saveViewControl.replaceDialog
        compare(d.viewList.selectedIds, ["V_3"])
        d.runAction()
        var up = ViewManagerPlugin.callsOf("updateView")
        compare(up.length, 1)
        compare(up[0].args[0], "V_3")
        compare(up[0].args[1].layoutType.cellRect, two)
        verify(!d.visible)
    }

    // ---- tours

    function tour(entries) { return [{ idRole: "T_1", nameRole: "Tour", viewListRole: entries },
                                     { idRole: "T_2", nameRole: "Other", viewListRole: [{ viewID: "V_3", viewDuration: 1 },
                                                                                         { viewID: "V_2", viewDuration: 1 }] }] }
    function second(id) { return { viewID: id, viewDuration: 1 } }

    function test_tour_rotates_its_views_in_full_screen() {
        useViews(defaultViews(), tour([second("V_1"), second("V_2"), second("V_3")]))
        var tab = makeTab()
        var maxSpy = spy(tab, "maximize")
        verify(tab.startTouringById("T_1"))
        verify(tab.touring)
        compare(maxSpy.count, 1)
        verify(tab.videoPanel.beFullscreen)
        verify(!tab.toolbarVisible)
        verify(!tab.controlPanelVisible)
        compare(tab.videoPanel.statusIconHdrl.state, "PlayRotation")
        // each step shows the prepared view at once
        var shown = [["C_1", "C_2", "C_3", "C_5"]]
        compare(nodeIDs(tab), shown[0])
        tryCompare(tab.rotationControl, "tourIdx", 1, 3000)
        compare(nodeIDs(tab), ["C_2"])
        tryCompare(tab.rotationControl, "tourIdx", 2, 3000)
        compare(nodeIDs(tab), ["C_3", "C_1"])
        tryCompare(tab.rotationControl, "tourIdx", 0, 3000)
        compare(nodeIDs(tab), ["C_1", "C_2", "C_3", "C_5"])
        compare(logLines("Rotate -> play index:").slice(0, 4),
                ["Rotate -> play index:0, rotate info: view ID(V_1), duration(1)",
                 "Rotate -> play index:1, rotate info: view ID(V_2), duration(1)",
                 "Rotate -> play index:2, rotate info: view ID(V_3), duration(1)",
                 "Rotate -> play index:0, rotate info: view ID(V_1), duration(1)"])
        // a click on the screen ends it
        var restoreSpy = spy(tab, "restore")
        var overlay = findNamed(tab.videoPanel, "videoPanelFullscreenOverlay")
        mouseClick(overlay, 100, 100)
        verify(!tab.touring)
        verify(!tab.rotationControl.running)
        compare(restoreSpy.count, 1)
        compare(tab.videoPanel.statusIconHdrl.state, "StopRotation")
        verify(tab.toolbarVisible)
        verify(tab.controlPanelVisible)
        verify(tab.rotatePanelOpened)
        verify(tab.sidePanel.switchVisible)
        compare(tab.videoPanel.nxtLayoutObj.getAllViewCells().filter(function (c) { return c.nodeID !== "" }).length, 0)
        // another tour starts at its first entry
        verify(tab.startTouringById("T_2"))
        compare(tab.rotationControl.tourIdx, 0)
        compare(nodeIDs(tab), ["C_3", "C_1"])
        tab.cancelTouring()
        verify(!tab.touring)
    }

    function test_tour_entry_faults_data() {
        return [
            { tag: "no view id", entries: [{ viewDuration: 1 }, second("V_2")],
              log: "Rotate -> play index:0, rotate info value is undefined" },
            { tag: "duration 0", entries: [{ viewID: "V_1", viewDuration: 0 }, second("V_2")],
              log: "Rotate -> play index:0, rotate info value is undefined" },
            { tag: "next without duration", entries: [second("V_1"), { viewID: "V_2" }],
              log: "Rotate -> prepare next index:1, rotate info value is undefined" },
            { tag: "empty tour", entries: [], log: "Rotate -> play index:0, rotate info is undefined" },
        ]
    }
    function test_tour_entry_faults(row) {
        useViews(defaultViews(), tour(row.entries))
        var tab = makeTab()
        tab.startTouringById("T_1")
        verify(logged(row.log), row.log)
        verify(!tab.rotationControl.running)
        compare(logLines("Rotate -> play index:0, rotate info:").length, 0)
    }

    function test_unknown_tour_does_nothing() {
        var tab = makeTab()
        verify(!tab.startTouringById("T_9"))
        verify(!tab.touring)
        verify(tab.toolbarVisible)
    }

    function test_tour_panel_moves_the_video_panel_down() {
        var tab = makeTab()
        var top = tab.videoPanel.y
        var button = findNamed(tab.toolbar, "btnTour")
        mouseClick(button)
        verify(tab.rotatePanelOpened)
        verify(tab.toolbar.tourButtonSelected)
        wait(50)
        verify(tab.videoPanel.y > top && tab.videoPanel.y < top + 130, "moving: " + tab.videoPanel.y)
        tryCompare(tab.videoPanel, "y", top + 130, 1000)
        mouseClick(button)
        verify(!tab.rotatePanelOpened)
        tryCompare(tab.videoPanel, "y", top, 1000)
    }

    function test_leaving_a_tour_being_edited_asks_first_data() {
        return [
            { tag: "search side, abort", act: function (tab) { tab.switchToPlayback() }, confirm: true },
            { tag: "search side, cancel", act: function (tab) { tab.switchToPlayback() }, confirm: false },
            { tag: "closing the panel, abort", act: function (tab) { mouseClick(findNamed(tab.toolbar, "btnTour")) }, confirm: true },
        ]
    }
    function test_leaving_a_tour_being_edited_asks_first(row) {
        var tab = makeTab()
        tab.openRotationPanel()
        tryVerify(function () { return tab.rotatePanel.isOpened }, 2000)
        verify(tab.rotatePanel.openDetailPanel(""))
        verify(tab.rotatePanel.isEditing)
        // the question's box is made when it is first asked
        compare(tab.abortBox, null)
        compare(findChild(tab, "tourAbortBox"), null)
        row.act(tab)
        var box = tab.abortBox
        compare(findChild(tab, "tourAbortBox"), box)
        verify(box.visible)
        compare(box.messageTxtInfo.text, "Abort this setup?")
        if (row.confirm)
            box.btnActionClicked()
        else
            box.btnCancelClicked()
        box.visible = false
        compare(tab.rotatePanelOpened, !row.confirm)
    }

    // ---- focused cell

    function test_focused_cell_models_and_signals() {
        var tab = makeTab()
        var talk = spy(tab, "talkToCamera")
        var type = spy(tab, "focusCellPlayTypeChanged")
        tab.playCamera(["C_1", "C_2"])
        tab.videoPanel.selectCell(1)
        var uid1 = cell(tab, 1).uid
        compare([talk.signalArguments[talk.count - 1][0], talk.signalArguments[talk.count - 1][1]], ["C_2", true])
        verify(tab.eventFilterModels[uid1] !== undefined)
        tab.videoPanel.selectCell(0)
        tab.videoPanel.selectCell(1)
        // once per cell
        compare(TimelineEventSearchPlugin.callsOf("getEventResultModel").filter(function (c) { return c.args[0] === uid1 }).length, 1)
        // the cell goes to playback and back
        tab.videoPanel.playback_Replace(["C_2"], at("10:00:10"), 1)
        compare([type.signalArguments[type.count - 1][0], type.signalArguments[type.count - 1][1]], ["C_2", "playback"])
        tab.videoPanel.switchToLive(1)
        compare([type.signalArguments[type.count - 1][0], type.signalArguments[type.count - 1][1]], ["C_2", "live"])
        // a cell that goes drops its model
        tab.switchLayout(1, one)
        tryVerify(function () { return tab.eventFilterModels[uid1] === undefined })
    }

    // The kinds chosen on the timeline filter the events of the cell that had the focus then; each
    // cell keeps its own choice, and the timeline shows the focused cell's.
    function test_timeline_event_filter_follows_the_focused_cell() {
        var tab = makeTab()
        var uids = [cell(tab, 1).uid, cell(tab, 2).uid]
        verify(tab.eventFilterModels[uids[0]] === undefined && tab.eventFilterModels[uids[1]] === undefined)
        var locs = {}
        locs[uids[0]] = "Loc1"
        locs[uids[1]] = "Loc1"
        StreamFixtureFakes.useTimelineModels(fm, modelFixture, { interval: IntervalSearchPlugin, bookmark: BookmarkPlugin,
                                                                 event: TimelineEventSearchPlugin }, locs)
        // Loc1's events by the filter name they fall under
        var events = fm.locationEvents("Loc1")
        var byName = {}
        events.forEach(function (e) {
            var n = EventUtil.filterNameOf(e.type)
            byName[n] = (byName[n] || 0) + 1
        })
        var shown = events.length - (byName["none"] || 0)
        var kinds = Object.keys(byName).filter(function (n) { return n !== "none" && n !== "vca" })
        verify(kinds.length > 0 && byName[kinds[0]] < shown, JSON.stringify(byName))
        var kind = kinds[0]

        tab.loadTimeline()
        tab.videoPanel.playback_Fill(["C_1", "C_5", "C_2"], at("10:00:30"))
        compare(nodeIDs(tab).slice(0, 3), ["C_1", "C_5", "C_2"])
        tab.videoPanel.selectCell(1)
        var first = tab.eventFilterModels[uids[0]]
        verify(first !== null && first !== undefined)
        compare(first.count, shown)
        tab.timeline.eventTypeListChanged(["none", kind])
        compare(first.count, byName[kind])
        compare(cell(tab, 1).eventTypeList, ["none", kind])
        verify(tab.timeline.eventMergeModel.count > 0)
        // another cell: its own events, all kinds, and its own choice
        tab.videoPanel.selectCell(2)
        var second = tab.eventFilterModels[uids[1]]
        verify(second !== first)
        compare(second.count, shown)
        tab.timeline.eventTypeListChanged(["none"])
        compare(second.count, 0)
        compare(tab.timeline.eventMergeModel.count, 0)
        compare(first.count, byName[kind])
        // back: the first cell's choice stands
        tab.videoPanel.selectCell(1)
        compare(first.count, byName[kind])
        compare(second.count, 0)
        verify(tab.timeline.eventMergeModel.count > 0)
        // new content in the cell shows every kind again
        tab.videoPanel.playback_Replace(["C_5"], at("10:00:40"), 1)
        tab.videoPanel.selectCell(1)
        tryCompare(first, "count", shown)
    }

    // The pointer on events of the timeline names them in the tip; leaving it or another focused
    // cell empties it.
    function test_timeline_hover_tip_names_the_events() {
        var tab = makeTab()
        tab.playCamera(["C_1", "C_2"])
        tab.videoPanel.selectCell(0)
        tab.loadTimeline()
        var timeline = findNamed(tab.timeline, "timeline")
        var tip = tab.indicatorInfoModel
        compare(timeline.indicatorInfoModel, tip)
        var t = EventType.type
        var rows = function () {
            var out = []
            for (var i = 0; i < tip.count; ++i)
                out.push([tip.get(i).nameRole, tip.get(i).colorRole])
            return out
        }
        timeline.compHovered([t.motion, t.lineDetection, t.bookmark, t.doo], at("10:00:30"), {})
        compare(rows(), [["Motion detection", "#d9000e"], ["VCA - Line crossing detection", "#8e44ad"],
                         ["Camera DI/DO", "#89c4f4"]])
        timeline.compExited()
        compare(tip.count, 0)
        timeline.compHovered([t.pir], at("10:00:30"), {})
        compare(rows(), [["PIR", "#f97d0e"]])
        tab.videoPanel.selectCell(1)
        compare(tip.count, 0)
    }

    function test_keys_reach_the_mediator_only_off_live_data() {
        return [
            { tag: "live cell", live: true, enabled: true, reached: false },
            { tag: "playback cell", live: false, enabled: true, reached: true },
            { tag: "playback cell, toolbar off", live: false, enabled: false, reached: false },
        ]
    }
    function test_keys_reach_the_mediator_only_off_live(row) {
        var tab = makeTab()
        if (row.live)
            tab.playCamera(["C_1"])
        else
            tab.videoPanel.playback_Fill(["C_1"], at("10:00:10"))
        tab.videoPanel.selectCell(0)
        tab.loadTimeline()
        if (!row.enabled)
            tab.switchLiveSingleView({ nodeID: "C_1" })
        if (!row.enabled)
            tab.videoPanel.playback_Fill(["C_1"], at("10:00:10"))
        var ev = { key: Qt.Key_Space, modifiers: Qt.NoModifier, accepted: false }
        tab.keyEventHandler(ev)
        compare(ev.accepted, row.reached)
    }

    function test_empty_layout_resets_the_timeline() {
        var tab = makeTab()
        synchronise(tab)
        tab.videoPanel.curLayoutObj.removeAllCellContent()
        verify(!tab.mediator.syncPBGroup.isSync)
        compare(tab.timeline.ePlayStatus, TimelineStatus.stop)
    }

    // ---- timeline

    function test_timeline_is_made_on_demand() {
        var tab = makeTab()
        compare(tab.timeline, null)
        tab.switchToPlayback()
        verify(tab.timeline !== null)
        compare(tab.timeline.objectName, "tmlPanel")
        compare(findNamed(tab, "timelineLoader").height, 140)
        tryCompare(findNamed(tab, "timelineLoader"), "y", tab.height - 140, 1500)
        compare(tab.sidePanel.mode, 1)
        compare(tab.toolbar.switcher.state, "playbackCtrlMode")
        // the wider search side moves the splitter: the whole panel shows
        tryCompare(tab.sidePanel, "x", 0, 1500)
        verify(tab.sidePanel.width >= 525)
        tab.switchToLiveView()
        compare(tab.sidePanel.mode, 0)
        tryCompare(tab.sidePanel, "x", 0, 1500)
        compare(tab.sidePanel.width, 360)
        compare(tab.toolbar.switcher.state, "liveViewCtrlMode")
    }

    function test_timeline_live_button_data() {
        return [
            { tag: "live right", perms: null, local: false, shown: true },
            { tag: "no live right", perms: [1, 2, 10, 12], local: false, shown: false },
            { tag: "local database cell", perms: null, local: true, shown: false },
        ]
    }
    function test_timeline_live_button(row) {
        if (row.perms)
            UserManagementPlugin.permissionList = row.perms
        var tab = makeTab()
        tab.loadTimeline()
        tab.playCamera([row.local ? "LDB_1/C_4" : "C_1"])
        tab.videoPanel.selectCell(0)
        compare(tab.timeline.showSwitchToLiveButton, row.shown)
    }

    // ---- toolbar

    function test_toolbar_buttons_data() {
        return [
            { tag: "every right", perms: null, tour: true, switchEnabled: true },
            { tag: "no tour right", perms: [0, 1, 12], tour: false, switchEnabled: true },
            { tag: "no view right", perms: [0, 1, 10], tour: false, switchEnabled: true },
            { tag: "no live right", perms: [1, 10, 12], tour: false, switchEnabled: true },
            { tag: "no playback right", perms: [0, 10, 12], tour: true, switchEnabled: false },
        ]
    }
    function test_toolbar_buttons(row) {
        if (row.perms)
            UserManagementPlugin.permissionList = row.perms
        var tab = makeTab()
        compare(findNamed(tab.toolbar, "btnTour").visible, row.tour)
        compare(tab.toolbar.switcher.enabled, row.switchEnabled)
        compare(tab.toolbar.switcher.opacity, row.switchEnabled ? 1 : 0.3)
    }

    function test_switcher_states_data() {
        return [
            { tag: "both", props: {}, state: "liveViewCtrlMode", search: true },
            { tag: "live-only", props: { isLiveOnly: true }, state: "liveViewCtrlOnlyMode", search: false },
            { tag: "playback-only", props: { isPlaybackOnly: true }, state: "playbackCtrlMode", search: true },
        ]
    }
    function test_switcher_states(row) {
        var tab = makeTab(row.props)
        compare(tab.toolbar.switcher.state, row.state)
        compare(findNamed(tab.toolbar, "btnGoToPlayback").visible, row.search)
        compare(findNamed(tab.toolbar, "btnGoToLiveView").visible, true)
        compare(tab.timeline !== null, !!row.props.isPlaybackOnly)
    }

    function test_switcher_buttons_switch_the_side() {
        var tab = makeTab()
        mouseClick(findNamed(tab.toolbar, "btnGoToPlayback"))
        compare(tab.sidePanel.mode, 1)
        mouseClick(findNamed(tab.toolbar, "btnGoToLiveView"))
        compare(tab.sidePanel.mode, 0)
    }

    function test_layout_scheme_changes_reach_the_layout_button() {
        var tab = makeTab()
        var lc = tab.toolbar.layoutControl
        lc.setLayout("L_2x2", 4, grid4)
        // a merge: the last modified layout, current
        LastModifiedLayoutScheme.wasEdited = false
        tab.videoPanel.layoutMerged({ cellnumber: 3, cellRect: [[0, 0, 1, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]] })
        verify(LastModifiedLayoutScheme.wasEdited)
        compare(LastModifiedLayoutScheme.cellnumber, 3)
        compare(lc.layoutId, LastModifiedLayoutScheme.id)
        compare(lc.cellNum, 3)
        // an undo, view or tour: no current layout id
        tab.videoPanel.layoutSchemeChanged({ cellnumber: 4, cellRect: grid4 })
        compare(lc.layoutId, "")
        compare(lc.cellNum, 4)
        LastModifiedLayoutScheme.wasEdited = false
    }

    // Only the layout button's own choices (and the defaults given with an id) keep a layout id:
    // any other road to a new scheme leaves the button showing it without one.
    function test_scheme_changes_off_the_layout_button_data() {
        var merge = function (tab) {
            cell(tab, 0).cellsMerged(0, [1])
            compare(tab.videoPanel.layout.cellnumber, 3)
        }
        return [
            { tag: "undo of a merge", act: function (tab) { merge(tab); tab.videoPanel.curLayoutObj.undoLayoutChange() },
              rects: grid4, id: "" },
            { tag: "redo of a merge", act: function (tab) {
                merge(tab)
                tab.videoPanel.curLayoutObj.undoLayoutChange()
                tab.videoPanel.curLayoutObj.redoLayoutChange()
            }, rects: [[0, 0, 1, 0.5], [0, 0.5, 0.5, 0.5], [0.5, 0.5, 0.5, 0.5]], id: "" },
            { tag: "view", act: function (tab) { tab.switchViewTo("V_3") }, rects: two, id: "" },
            { tag: "live single view", act: function (tab) { tab.switchLiveSingleView({ nodeID: "C_1" }) }, rects: one, id: "" },
            { tag: "playback single view", act: function (tab) { tab.switchPlaybackSingleView(["C_1"], at("10:00:10")) },
              rects: one, id: "" },
            { tag: "tour step", tour: true, act: function (tab) {
                verify(tab.startTouringById("T_1"))
                // the first view is shown like any view; the step swaps in the prepared one
                tab.toolbar.layoutControl.setLayout("L_1x2", 2, two)
                tryCompare(tab.rotationControl, "tourIdx", 1, 3000)
                tab.cancelTouring()
            }, rects: one, id: "" },
            { tag: "layout button's choice", act: function (tab) {
                tab.toolbar.layoutControl.setLayout("L_1x1", 1, one)
                tab.toolbar.layoutControl.layoutChanged(1, one, "L_1x1")
            }, rects: one, id: "L_1x1" },
            { tag: "default layout", act: function (tab) { tab.setDefaultLayout(2, two, "L_1x2") }, rects: two, id: "L_1x2" },
        ]
    }
    function test_scheme_changes_off_the_layout_button(row) {
        if (row.tour)
            useViews(defaultViews(), tour([second("V_3"), second("V_2")]))
        var tab = makeTab()
        var lc = tab.toolbar.layoutControl
        tab.switchLayout(4, grid4)
        lc.setLayout("L_2x2", 4, grid4)
        row.act(tab)
        LastModifiedLayoutScheme.wasEdited = false
        compare(scheme(tab), row.rects)
        compare(lc.layoutId, row.id)
        compare(lc.cellNum, row.rects.length)
        compare(lc.cellRect, row.rects)
    }

    function test_custom_layout_added_becomes_current_data() {
        return [
            { tag: "added", success: true, id: "CL_9" },
            { tag: "refused", success: false, id: "L_2x2" },
        ]
    }
    function test_custom_layout_added_becomes_current(row) {
        var tab = makeTab()
        tab.toolbar.layoutControl.setLayout("L_2x2", 4, grid4)
        LayoutManagerPlugin.emitNow("customLayoutAdded", row.success, "CL_9")
        compare(tab.toolbar.layoutControl.layoutId, row.id)
    }

    function test_layout_chooser_switches_the_layout() {
        var tab = makeTab()
        var changed = spy(tab, "layoutChanged")
        tab.toolbar.layoutControl.layoutChanged(1, one, "L_1x1")
        compare(scheme(tab), one)
        compare(changed.count, 1)
        compare(changed.signalArguments[0][0].cellnumber, 1)
        compare(changed.signalArguments[0][0].layoutId, "L_1x1")
        // the chooser opens under the button and closes on a choice
        var lc = tab.toolbar.layoutControl
        lc.open()
        verify(lc.opened)
        var chooser = findNamed(tab, "layoutChooser")
        verify(chooser !== null)
        chooser.setCurrentLayoutContext("L_2x2", 4, grid4)
        chooser.layoutChanged()
        verify(!lc.opened)
        compare(scheme(tab), grid4)
    }

    function test_searches_disable_the_toolbar() {
        var tab = makeTab()
        verify(tab.toolbarButtonEnabled)
        tab.openRotationPanel()
        tab.openBookmarkSearch("")
        verify(!tab.toolbarButtonEnabled)
        verify(!tab.toolbar.enabled)
        verify(!tab.rotatePanelOpened, "disabling the toolbar closes the tour panel")
        tab.closeSearchPanel()
        verify(tab.toolbarButtonEnabled)
    }

    // ---- joystick

    function test_joystick_data() {
        return [
            { tag: "play", signal: "playButtonClicked", args: [], status: TimelineStatus.playing },
            { tag: "pause", signal: "pauseButtonClicked", args: [], status: TimelineStatus.pause },
            { tag: "rewind", signal: "rewindButtonClicked", args: [], status: TimelineStatus.rewinding },
            { tag: "speed up", signal: "speedUpButtonClicked", args: [], speed: 1 },
            { tag: "speed down", signal: "speedDownButtonClicked", args: [], speed: -1 },
            { tag: "view 2", signal: "switchToView", args: [2], cams: ["C_3", "C_1"] },
            { tag: "no view 7", signal: "switchToView", args: [7], feedback: "viewNotFound" },
            { tag: "camera key 2", signal: "switchToCamera", args: [1], single: "C_2" },
            { tag: "no camera key 43", signal: "switchToCamera", args: [42], feedback: "cameraNotFound" },
        ]
    }
    function test_joystick(row) {
        var tab = makeTab()
        TopologyMgtPlugin.returns = { getLogicalTreeModel: joystickTree() }
        tab.loadTimeline()
        tab.videoPanel.playback_Fill(["C_1"], at("10:00:10"))
        StreamFixtureFakes.useIntervals(fm, IntervalSearchPlugin, (function () { var o = {}; o[cell(tab, 0).uid] = "Loc1"; return o })())
        tab.videoPanel.selectCell(0)
        fm.advance(200)
        wait(0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        if (row.status === TimelineStatus.playing)
            tab.mediator.runPlaybackAction("pause")
        var speed = tab.timeline.playSpeed
        JoystickPlugin.emitNow.apply(JoystickPlugin, [row.signal].concat(row.args))
        if (row.status !== undefined)
            compare(tab.timeline.ePlayStatus, row.status)
        if (row.speed !== undefined)
            verify(row.speed > 0 ? tab.timeline.playSpeed > speed : tab.timeline.playSpeed < speed, speed + " -> " + tab.timeline.playSpeed)
        if (row.cams)
            compare(nodeIDs(tab), row.cams)
        if (row.single) {
            var shown = tab.videoPanel.focusViewCell
            compare([shown.nodeID, shown.isLive], ["C_2", true])
            verify(near(shown.width, tab.videoPanel.curLayoutObj.width, 2), shown.width + " " + tab.videoPanel.curLayoutObj.width)
        }
        if (row.feedback)
            verify(findNamed(tab.videoPanel, row.feedback === "viewNotFound" ? "viewJoystickFeedback" : "cameraJoystickFeedback").notFoundEnabled)
    }
    // Two cameras in a folder, C_2 on joystick key 2.
    function joystickTree() {
        var cam = function (id, key) {
            return { idRole: "LT_" + id, typeRole: 1, nameRole: id, cameraNodeIDRole: id, connectedRole: true,
                     recordingRole: false, camTypeRole: 1, nodeTypeRole: 0, joystickKeyRole: key }
        }
        return modelFixture.build({ kind: "logicalTree", items: [
            { idRole: "LF_1", typeRole: 0, nameRole: "Dock", cameraNodeIDRole: "",
              children: { items: [cam("C_1", 1), cam("C_2", 2)] } }] })
    }

    function test_joystick_is_deaf_without_a_selected_cell() {
        var tab = makeTab()
        ViewCellSelectionViewModel.unselect()
        JoystickPlugin.emitNow("switchToView", 2)
        compare(scheme(tab), grid4)
    }

    // ---- full screen and the end

    function test_shared_full_screen() {
        var tab = makeTab()
        tab.openRotationPanel()
        var maxSpy = spy(tab, "maximize")
        var restoreSpy = spy(tab, "restore")
        FullScreenViewModel.setFullScreen(true)
        compare(maxSpy.count, 1)
        verify(!tab.toolbarVisible)
        verify(!tab.controlPanelVisible)
        verify(!tab.rotatePanelOpened)
        FullScreenViewModel.setFullScreen(false)
        compare(restoreSpy.count, 1)
        verify(tab.toolbarVisible)
        verify(tab.controlPanelVisible)
    }

    function test_destroying_clears_the_component_cache() {
        var tab = tabMaker.createObject(tc)
        framework.clearRecords()
        tab.destroy()
        tryVerify(function () { return framework.calls.some(function (c) { return c.name === "clearQMLComponentCache" }) })
    }

    function test_standalone_start_plays_the_exported_locations() {
        framework.set("isStandalone", true)
        StandalonePlayerPlugin.locInfo = { "Loc1": { cellIdx: 0 }, "Loc5": { cellIdx: 1 } }
        StandalonePlayerPlugin.recPath = "/media/export"
        StandalonePlayerPlugin.firstFrameTime = at("10:00:05")
        StandalonePlayerPlugin.startTime = at("10:00:00")
        var tab = makeTab()
        tryVerify(function () { return cell(tab, 1).nodeID !== "" }, 2000)
        verify(!tab.toolbarVisible)
        verify(!tab.controlPanelVisible)
        var add = TopologyMgtPlugin.callsOf("addNewLocation")
        compare(add.length, 1)
        compare(add[0].args, [StandalonePlayerPlugin.locInfo, "/media/export", ""])
        compare([cell(tab, 0).nodeID, cell(tab, 0).startTimestamp], ["/media/export/Loc1", at("10:00:05")])
        compare([cell(tab, 1).nodeID, cell(tab, 1).startTimestamp], ["/media/export/Loc5", at("10:00:05")])
        verify(tab.mediator.syncPBGroup && tab.mediator.syncPBGroup.isSync)
        compare(tab.videoPanel.curLayoutObj.selectedCellIdx, 1)
        // synchronised first, then play pressed (the stand-in has no pictures for the exported
        // locations, so the cells pause again later)
        compare(logLines("state change to:"), ["state change to:SyncMode", "state change to:Play"])
    }
}
