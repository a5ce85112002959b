import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "../mediator"

// Bookmarks added through the mediator: the cell's star under both settings, the timeline's range
// control, one record per camera of a synchronised view, and the log lines of each.
MediatorTestCase {
    name: "BookmarkAdding"

    readonly property var ps: KvViewCellPlayState

    function storeSetting(value) { ClientSettingsPlugin.returns = { getBookmarkSetting: value } }

    function test_star_by_setting_data() {
        return [
            { tag: "nothing stored", stored: undefined, spans: [[7000, 17000]], opened: 0 },
            { tag: "default stored", stored: { type: "defaultType", duration: 10 }, spans: [[7000, 17000]], opened: 0 },
            { tag: "not a record", stored: "customize", spans: [[7000, 17000]], opened: 0 },
            { tag: "unknown type", stored: { type: "weekly", duration: 99 }, spans: [[7000, 17000]], opened: 0 },
            { tag: "customize", stored: { type: "customize", duration: -1 }, spans: [], opened: 1 }
        ]
    }
    function test_star_by_setting(data) {
        storeSetting(data.stored)
        var t = makeTimeline({ ePlayStatus: TimelineStatus.pause, indicatorTimestamp: 7000 })
        var c = playbackCell({ playingTime: 6400 })
        makeMediator({ timeline: t, viewcell: c })
        c.addBookmark(6400)
        compare(argsOf(BookmarkPlugin, "addBookmarks").map(function (a) { return [a[1], a[2]] }), data.spans)
        compare(t.argsOf("openBookmarkControl").length, data.opened)
    }

    function test_star_without_timeline_does_nothing() {
        storeSetting(undefined)
        var c = playbackCell()
        makeMediator({ timeline: null, viewcell: c })
        c.addBookmark(5000)
        compare(BookmarkPlugin.recordedCalls().filter(function (x) { return x.name === "addBookmarks" }), [])
    }

    function test_range_control_adds_its_span() {
        storeSetting(undefined)
        var t = makeTimeline({ ePlayStatus: TimelineStatus.pause })
        var c = playbackCell({ nodeID: "S_2/C_7" })
        makeMediator({ timeline: t, viewcell: c })
        t.addBookmark(3000, 9500)
        compare(argsOf(BookmarkPlugin, "addBookmarks"),
                [[[{ CameraID: "C_7", LocationID: "Loc9", relayPath: "S_2" }], 3000, 9500, "", "admin", ""]])
        compare(logged("Info", "Bookmark"), [
            "Normal bookmark",
            "Try to add a bookmark: cam id(C_7), loc id(Loc9), relay path(S_2), start timestamp(3000), end timestamp(9500)"
        ])
    }

    function test_synchronised_view_adds_one_call_for_every_camera() {
        storeSetting(undefined)
        framework.set("username", "operator")
        var t = makeTimeline({ ePlayStatus: TimelineStatus.pause, indicatorTimestamp: 5000 })
        var a = playbackCell()
        var empty = makeCell({ nodeID: "" })
        var b = makeCell({ nodeID: "S_2/C_7", playState: ps.paused })
        var v = makePanel([a, empty, b], a)
        var m = makeMediator({ timeline: t, videopanel: v })
        m.syncPBGroup.startSync()
        BookmarkPlugin.clearCalls()
        benchControl.clearConsole()
        a.addBookmark(5000)
        compare(argsOf(BookmarkPlugin, "addBookmarks"),
                [[[{ CameraID: "C_1", LocationID: "Loc1", relayPath: "" },
                   { CameraID: "C_7", LocationID: "Loc9", relayPath: "S_2" }], 5000, 15000, "", "operator", ""]])
        var lines = logged("Info", "Bookmark")
        compare(lines[0], "Sync bookmark")
        compare(lines.length, 3)
        verify(lines[2].indexOf("cam id(C_7), loc id(Loc9), relay path(S_2)") > 0, lines[2])
    }

    function test_empty_focus_adds_nothing() {
        var t = makeTimeline({ ePlayStatus: TimelineStatus.stop })
        var c = makeCell({ nodeID: "" })
        makeMediator({ timeline: t, viewcell: c })
        t.addBookmark(1000, 2000)
        compare(argsOf(BookmarkPlugin, "addBookmarks"), [])
    }
}
