import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import KExtension.Core 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellStatusCover"

// What replaces a cell's picture: the status cover's states, the picture-and-text covers, the
// no-data cover with its clip buttons and tip, the too-small cover and the flash of a new camera.
TestCase {
    id: tc
    name: "CellStatusCover"
    width: 1100
    height: 600
    visible: true
    when: windowShown

    KDirectory { id: kdir }
    Component { id: statusComponent; StatusCover { width: 320; height: 180 } }
    Component { id: authFailedComponent; AuthFailedCover {} }
    Component { id: mapComponent; MapNoPermissionCover {} }
    Component { id: disconnectedComponent; DisconnectedCover {} }
    Component { id: noRecordingComponent; NoRecordingCover {} }
    Component { id: noDataComponent; NoDataCover {} }
    Component { id: tooSmallComponent; ItemTooSmallCover { widthThreshold: 330; heightThreshold: 300 } }
    Component { id: addedComponent; ViewCellAddedEffectCover { width: 100; height: 100 } }

    function cleanup() {
        framework.set("isStandalone", false)
    }

    function shown(cover) {
        var loader = findChild(cover, "statusCoverLoader")
        return loader.active && loader.item ? loader.item.objectName : ""
    }

    // Each step sets the cover's inputs, then the state, what the loader shows and the tried mark.
    function test_states_data() {
        var S = KvViewCellPlayState
        var stopped = { playState: S.stopped }, connecting = { playState: S.connecting }
        return [
            { tag: "never tried, stopped", steps: [[{}, "empty", "emptyBackground", false]] },
            { tag: "empty alone", steps: [[{ empty: true }, "empty", "emptyBackground", false]] },
            { tag: "empty and refused", steps: [[{ empty: true, authFailed: true }, "authFailed", "authFailedCover", false]] },
            { tag: "connecting, then stopped", steps: [
                [connecting, "connecting", "connectingCover", true],
                [stopped, "stoppedAfterConnecting", "disconnectedCover", true]] },
            { tag: "playing clears the mark", steps: [
                [connecting, "connecting", "connectingCover", true],
                [{ playState: S.playing }, "normal", "", false],
                [stopped, "empty", "emptyBackground", false]] },
            { tag: "paused is normal", steps: [
                [connecting, "connecting", "connectingCover", true],
                [{ playState: S.paused }, "normal", "", false]] },
            { tag: "emptied after a try", steps: [
                [connecting, "connecting", "connectingCover", true],
                [stopped, "stoppedAfterConnecting", "disconnectedCover", true],
                [{ empty: true }, "empty", "emptyBackground", false],
                [{ empty: false }, "empty", "emptyBackground", false]] },
            { tag: "refused while playing", steps: [
                [connecting, "connecting", "connectingCover", true],
                [{ playState: S.playing, authFailed: true }, "authFailed", "authFailedCover", false]] },
            { tag: "an empty cell connecting is empty", steps: [
                [{ empty: true, playState: S.connecting }, "empty", "emptyBackground", false]] }
        ]
    }
    function test_states(data) {
        var cover = createTemporaryObject(statusComponent, tc)
        data.steps.forEach(function (step, i) {
            for (var key in step[0])
                cover[key] = step[0][key]
            compare(cover.state, step[1], "state of step " + i)
            compare(shown(cover), step[2], "cover of step " + i)
            compare(cover.connectionTried, step[3], "tried mark of step " + i)
        })
    }

    // Every connecting spinner is drawn in the style's global colour, and follows another style.
    function test_spinners_in_the_style_colour() {
        var spinner = function (cover) { return findChild(cover, "connectingSpinner") }
        var arc = function (cover) { return findChild(cover, "loadingArc") }
        var a = createTemporaryObject(statusComponent, tc, { playState: KvViewCellPlayState.connecting })
        compare(String(arc(a).color), "#1c8cd4")
        var prefs = JSON.parse(benchControl.readTextFile(benchControl.importDir() + "/KExtension/Preferences/preferences.json"))
        prefs.style = prefs.style || {}
        prefs.style.common = prefs.style.common || {}
        prefs.style.common.globalColor = "#e67e22"
        var file = kdir.tempPath() + "/tst_status_cover_style.json"
        verify(benchControl.writeTextFile(file, [JSON.stringify(prefs)]))
        verify(benchControl.usePreferences(file))
        try {
            var b = createTemporaryObject(statusComponent, tc, { playState: KvViewCellPlayState.connecting })
            compare([String(spinner(a).lineColor), String(arc(a).color), String(arc(b).color)],
                    ["#e67e22", "#e67e22", "#e67e22"])
        } finally {
            benchControl.usePreferences("")
        }
        compare([String(arc(a).color), String(arc(b).color)], ["#1c8cd4", "#1c8cd4"])
    }

    function test_normal_empties_the_loader() {
        var cover = createTemporaryObject(statusComponent, tc, { playState: KvViewCellPlayState.connecting })
        cover.playState = KvViewCellPlayState.playing
        var loader = findChild(cover, "statusCoverLoader")
        verify(!loader.active)
        compare(loader.item, null)
    }

    function test_picture_and_text_covers_data() {
        return [
            { tag: "camera refused", component: authFailedComponent, text: "No permission (Camera)" },
            { tag: "map refused", component: mapComponent, text: "No permission (E-Map)" },
            { tag: "disconnected", component: disconnectedComponent, text: "Disconnected" },
            { tag: "no recording", component: noRecordingComponent, text: "No recording" }
        ]
    }
    function test_picture_and_text_covers(data) {
        // width, picture side, text size
        var sizes = [[140, 28, 11], [171, 34.2, 12], [205, 41, 13], [300, 60, 14], [1024, 90, 14]]
        sizes.forEach(function (s) {
            var cover = createTemporaryObject(data.component, tc, { width: s[0], height: 200 })
            var text = findChild(cover, "coverText"), picture = findChild(cover, "coverPicture")
            compare(text.text, data.text)
            compare(picture.width, s[1], "picture at " + s[0])
            compare(picture.height, s[1])
            compare(text.font.pixelSize, s[2], "text at " + s[0])
            compare(picture.status, Image.Ready)
            // centred
            var middle = picture.mapToItem(cover, picture.width / 2, 0).x
            fuzzyCompare(middle, s[0] / 2, 0.5)
        })
    }

    function test_no_data_buttons_data() {
        return [
            { tag: "next", standalone: false, next: true, shown: [true, false] },
            { tag: "previous", standalone: false, next: false, shown: [false, true] },
            { tag: "player, next", standalone: true, next: true, shown: [false, false] },
            { tag: "player, previous", standalone: true, next: false, shown: [false, false] }
        ]
    }
    function test_no_data_buttons(data) {
        framework.set("isStandalone", data.standalone)
        var cover = createTemporaryObject(noDataComponent, tc, { width: 400, height: 200, showNextClipBtn: data.next })
        var next = findChild(cover, "nextClipButton"), previous = findChild(cover, "previousClipButton")
        compare([next.visible, previous.visible], data.shown)
        compare(next.width, 40)
        compare(next.height, 40)
        var heard = []
        cover.nextClipButtonClicked.connect(function () { heard.push("next") })
        cover.previousClipButtonClicked.connect(function () { heard.push("previous") })
        var button = data.next ? next : previous
        if (button.visible) {
            mouseClick(button)
            compare(heard, [data.next ? "next" : "previous"])
        }
    }

    function test_no_data_text_size_data() {
        return [ { tag: "140", width: 140, size: 10, side: 28 }, { tag: "147", width: 147, size: 11, side: 29.4 },
                 { tag: "400", width: 400, size: 14, side: 40 } ]
    }
    function test_no_data_text_size(data) {
        var cover = createTemporaryObject(noDataComponent, tc, { width: data.width, height: 100 })
        compare(findChild(cover, "noDataText").font.pixelSize, data.size)
        compare(findChild(cover, "nextClipButton").width, data.side)
    }

    // The tip in the window's content item, its arrow at the middle of the next button's right edge.
    function test_no_more_recording_tip() {
        var cover = createTemporaryObject(noDataComponent, tc, { x: 200, y: 100, width: 400, height: 200,
                                                                 hostWindow: tc.Window.window })
        var tip = findChild(tc.Window.window.contentItem, "noMoreRecordingTip")
        verify(tip !== null)
        compare(tip.parent, tc.Window.window.contentItem)
        compare(tip.z, 100)
        verify(!tip.visible)
        cover.showWarningTip()
        verify(tip.visible)
        compare(tip.text, "No more recording")
        var next = findChild(cover, "nextClipButton")
        var edge = next.mapToItem(tip.parent, next.width, next.height / 2)
        compare(tip.arrowX, Math.floor(edge.x))
        compare(tip.arrowY, Math.floor(edge.y))
        // the box on the right of the spot
        verify(tip.x > edge.x)
    }

    function test_too_small_data() {
        return [ { tag: "narrower", w: 329, h: 300, shown: true }, { tag: "lower", w: 330, h: 299, shown: true },
                 { tag: "large enough", w: 330, h: 300, shown: false }, { tag: "far larger", w: 800, h: 600, shown: false } ]
    }
    function test_too_small(data) {
        var cover = createTemporaryObject(tooSmallComponent, tc, { width: data.w, height: data.h })
        compare(cover.visible, data.shown)
    }

    function test_added_flash() {
        var flash = createTemporaryObject(addedComponent, tc)
        compare(flash.opacity, 0)
        compare(String(flash.color), "#ffffff")
        var finished = 0
        flash.finished.connect(function () { ++finished })
        flash.start()
        compare(flash.opacity, 0.15)
        compare(findChild(flash, "addedEffectFade").duration, 300)
        tryCompare(flash, "opacity", 0, 1000)
        // the fade ends with the signal
        tryVerify(function () { return finished === 1 }, 1000)
        // stopped half-way: no finish
        flash.start()
        flash.stop()
        wait(400)
        compare(flash.opacity, 0)
        compare(finished, 1)
    }
}
