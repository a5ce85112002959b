import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/VideoPanel"

// What the status badge and the bookmark-failure notification show for the answers of the
// plug-ins and the panels' snapshot results.
VideoTestCase {
    id: tc
    name: "VideoPanelStatus"

    Component { id: focusComponent; FocusScope { width: 10; height: 10 } }

    function box(v) { return findChild(v, "bookmarkFailNotification") }

    function test_badge_data() {
        return [
            { tag: "snapshot saved", answer: function (v) { v.curLayoutObj.snapshotSaved(true) }, state: "SaveSnapshotDone" },
            { tag: "snapshot failed", answer: function (v) { v.curLayoutObj.snapshotSaved(false) }, state: "SaveSnapshotFailed" },
            { tag: "layout saved", answer: function () { LayoutManagerPlugin.emitNow("customLayoutAdded", true, "12") }, state: "SavedLayout" },
            { tag: "layout not saved", answer: function () { LayoutManagerPlugin.emitNow("customLayoutAdded", false, "") }, state: "SavedLayoutFailed" },
            { tag: "layout saved, not focused", unfocused: true,
              answer: function () { LayoutManagerPlugin.emitNow("customLayoutAdded", true, "12") }, state: "" },
            { tag: "view added", answer: function () { ViewManagerPlugin.emitNow("addViewResp", true, 0) }, state: "SavedView" },
            { tag: "view not added", answer: function () { ViewManagerPlugin.emitNow("addViewResp", false, 5) }, state: "" },
            { tag: "view updated", answer: function () { ViewManagerPlugin.emitNow("updateViewResp", true, 0) }, state: "SavedView" },
            { tag: "view not updated", answer: function () { ViewManagerPlugin.emitNow("updateViewResp", false, 5) }, state: "SavedViewFailed" },
            { tag: "bookmarks added", answer: function () { BookmarkPlugin.emitNow("addBookmarksResponsed", []) }, state: "BookmarkMode" },
            { tag: "bookmarks failed", answer: function () { BookmarkPlugin.emitNow("addBookmarksResponsed", ["Lobby"]) }, state: "CantBookmarkMode" },
            { tag: "bookmarks failed, synchronised", sync: true,
              answer: function () { BookmarkPlugin.emitNow("addBookmarksResponsed", ["Lobby", "Gate"]) }, state: "",
              note: "Failed to bookmark\n\nLobby\nGate" },
            { tag: "bookmarks added, synchronised", sync: true,
              answer: function () { BookmarkPlugin.emitNow("addBookmarksResponsed", []) }, state: "BookmarkMode" }
        ]
    }
    function test_badge(data) {
        var v = makeVideo({ isSync: !!data.sync })
        if (data.unfocused)
            createTemporaryObject(focusComponent, tc).forceActiveFocus()
        compare(v.activeFocus, !data.unfocused)
        var badge = v.statusIconHdrl
        compare(badge.state, "")
        // the notification's window is made when it first shows, not with the panel
        compare(box(v), null)
        data.answer(v)
        compare(badge.state, data.state)
        if (data.state !== "")
            verify(findChild(badge, "statusIconFlash").running)
        compare(box(v) !== null && box(v).visible, data.note !== undefined)
        if (data.note !== undefined) {
            compare(box(v).notificationTextInfo.text, data.note)
            compare(box(v).maxHeight, 406)
            compare(box(v).notificationType, box(v).eNotifyType.warning)
            box(v).visible = false
        }
    }

    // The real delay: the notification goes 5 s after it showed.
    function test_notification_hides_after_five_seconds() {
        var v = makeVideo({ isSync: true })
        var vm = findChild(v, "videoPanelViewModel")
        mouseMove(tc, tc.width - 1, tc.height - 1)
        var shown = Date.now()
        BookmarkPlugin.emitNow("addBookmarksResponsed", ["Lobby"])
        verify(box(v).visible)
        verify(vm.bookmarkFailTextVisibility)
        wait(4000)
        // Still there unless a loaded machine held the test past the delay.
        if (Date.now() - shown < 4900)
            verify(box(v).visible)
        tryVerify(function () { return !box(v).visible }, 10000)
        // A timer of seconds is coarse (Qt keeps it within 5 % of its interval, either way), so it may end
        // a little before the 5 s by the wall clock.
        verify(Date.now() - shown >= 4750, "hid after " + (Date.now() - shown) + " ms")
        verify(!vm.bookmarkFailTextVisibility)
        // The next failure shows it again.
        BookmarkPlugin.emitNow("addBookmarksResponsed", ["Gate"])
        verify(box(v).visible)
        compare(box(v).notificationTextInfo.text, "Failed to bookmark\n\nGate")
        box(v).visible = false
    }
}
