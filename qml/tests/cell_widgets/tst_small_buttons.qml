import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPlayTypeWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellThumbnailWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellSmartSearchWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellWasherWidget"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellReturnToEMapWidget"

// The single-purpose buttons of a camera cell's row and the picture that leads back to a map.
TestCase {
    id: tc
    name: "CellSmallButtons"
    visible: true
    when: windowShown
    width: 400
    height: 300

    Component { id: playTypeComponent; ViewCellPlayTypeControl { width: 30; height: 30 } }
    Component { id: thumbnailComponent; ViewCellThumbnailControl { width: 30; height: 30 } }
    Component { id: smartSearchComponent; ViewCellSmartSearchControl { width: 30; height: 30 } }
    Component { id: washerComponent; ViewCellWasherCover { width: 30; height: 30 } }
    Component { id: emapComponent; ViewCellReturnToEMapWidget { width: 300; height: 200 } }
    Component { id: spyComponent; SignalSpy {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function test_play_type_data() {
        return [
            { tag: "live", live: true, tip: "Replay", icon: "btn_global_playback.svg",
              emitted: "changeToPlayback", silent: "changeToLive" },
            { tag: "playback", live: false, tip: "Live now", icon: "btn_global_live.svg",
              emitted: "changeToLive", silent: "changeToPlayback" }
        ]
    }
    function test_play_type(data) {
        var b = createTemporaryObject(playTypeComponent, tc, { isLive: data.live })
        compare(b.tooltip.text, data.tip)
        verify(String(b.iconSource).endsWith(data.icon), String(b.iconSource))
        var asked = spy(b, data.emitted)
        var other = spy(b, data.silent)
        mouseClick(b)
        compare(asked.count, 1)
        compare(other.count, 0)
    }

    function test_search_buttons_data() {
        return [
            { tag: "thumbnail", component: thumbnailComponent, tip: "Thumbnail Search" },
            { tag: "smart search", component: smartSearchComponent, tip: "Smart search II" }
        ]
    }
    function test_search_buttons(data) {
        var b = createTemporaryObject(data.component, tc)
        compare(b.tooltip.text, data.tip)
        compare(b.radius, 0)
        compare(Qt.colorEqual(b.buttonColor, "#99000000"), true)
        var clicks = spy(b, "clicked")
        mouseClick(b)
        compare(clicks.count, 1)
    }

    function test_wiper_once_per_click() {
        CameraControlPlugin.clearCalls()
        var w = createTemporaryObject(washerComponent, tc, { nodeID: "S_2/C_7", buttonEnabled: true })
        var button = findChild(w, "washerButton")
        compare(button.tooltip.text, "Wiper blade")
        mouseClick(button)
        var calls = CameraControlPlugin.callsOf("setWasherStatusOn")
        compare(calls.length, 1)
        compare(calls[0].args, ["C_7", "S_2"])
        mouseClick(button)
        compare(CameraControlPlugin.callsOf("setWasherStatusOn").length, 2)
    }

    function test_wiper_disabled_sends_nothing() {
        CameraControlPlugin.clearCalls()
        var w = createTemporaryObject(washerComponent, tc, { nodeID: "S_2/C_7", buttonEnabled: false })
        mouseClick(findChild(w, "washerButton"))
        compare(CameraControlPlugin.callsOf("setWasherStatusOn").length, 0)
    }

    function test_wiper_corner_data() {
        return [
            { tag: "first of the row", first: true, corners: 4 },
            { tag: "inside the row", first: false, corners: 0 }
        ]
    }
    function test_wiper_corner(data) {
        var w = createTemporaryObject(washerComponent, tc, { buttonOnTheLeftSideControlList: data.first })
        compare(findChild(w, "washerButton").roundCornerOrientation, data.corners)
    }

    function test_map_picture_scale_data() {
        return [
            { tag: "1200 x 800", w: 1200, h: 800, sw: 84, sh: 56 },
            { tag: "60 x 40", w: 60, h: 40, sw: 59.4, sh: 39.6 },
            { tag: "90 x 90", w: 90, h: 90, sw: 89.1, sh: 89.1 },
            { tag: "100 x 100", w: 100, h: 100, sw: 89, sh: 89 }
        ]
    }
    function test_map_picture_scale(data) {
        var m = createTemporaryObject(emapComponent, tc)
        var s = m.pictureScale(data.w, data.h)
        fuzzyCompare(data.w * s, data.sw, 1e-9)
        fuzzyCompare(data.h * s, data.sh, 1e-9)
    }

    function test_map_picture_of_a_huge_map_stays_visible() {
        var m = createTemporaryObject(emapComponent, tc)
        var s = m.pictureScale(12000, 8000)
        verify(s > 0)
        verify(12000 * s >= 89 && 12000 * s < 90, String(12000 * s))
        verify(8000 * s < 90)
    }

    function test_map_picture_shown_and_leads_back() {
        var m = createTemporaryObject(emapComponent, tc, { source: Qt.resolvedUrl("emap_1200x800.svg") })
        var picture = findChild(m, "emapPicture")
        tryCompare(picture, "visible", true)
        fuzzyCompare(picture.width, 84, 1e-9)
        fuzzyCompare(picture.height, 56, 1e-9)
        compare(picture.x, 5)
        compare(picture.y + picture.height, m.height - 5)
        var back = spy(m, "returnToEmap")
        mouseClick(picture)
        compare(back.count, 1)
    }

    function test_map_picture_hidden_without_a_picture() {
        var m = createTemporaryObject(emapComponent, tc)
        compare(findChild(m, "emapPicture").visible, false)
    }
}
