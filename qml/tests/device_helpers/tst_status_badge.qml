import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/Common/Topology"

// The status badge's states and flashes, and the failover mark with its tip.
TestCase {
    id: tc
    name: "StatusBadge"
    width: 600
    height: 400
    visible: true
    when: windowShown

    readonly property var allStates: ["SyncMode", "AsyncMode", "BookmarkMode", "CantBookmarkMode", "Play", "Pause",
        "Rewind", "Speed_1X", "Speed_2X", "Speed_4X", "Speed_8X", "Speed_16X", "Speed_32X", "Speed_64X",
        "Speed_1/2X", "Speed_1/4X", "Speed_1/8X", "Speed_1/16X", "Speed_1/32X", "Speed_1/64X",
        "SaveSnapshotDone", "SaveSnapshotFailed", "NoRecording", "ThumbnailDisableZoomIn", "SavedLayout",
        "SavedLayoutFailed", "SavedView", "SavedViewFailed", "PlayRotation", "StopRotation"]

    Component { id: badgeComponent; VideoPanelStatusIcon {} }

    function init() {
        framework.clearRecords()
    }

    function durations(badge) {
        var a = findChild(badge, "statusIconFlash").animations
        var list = []
        for (var i = 0; i < a.length; ++i)
            if (a[i].duration !== undefined && a[i].duration > 0)
                list.push(a[i].duration)
        return list
    }

    function test_badge_at_start() {
        var badge = createTemporaryObject(badgeComponent, tc)
        compare(badge.width, 200)
        compare(badge.height, 200)
        compare(badge.radius, 100)
        compare(String(badge.color), "#0e0f12")
        verify(!badge.visible)
        compare(badge.state, "")
        compare(badge.scheme, {})
    }

    function test_every_state_flashes_its_icon_data() {
        return allStates.map(function (s) { return { tag: s, state: s } })
    }
    function test_every_state_flashes_its_icon(data) {
        var badge = createTemporaryObject(badgeComponent, tc)
        badge.state = data.state
        verify(findChild(badge, "statusIconFlash").running)
        compare(durations(badge), [200, data.state === "SavedLayout" ? 900 : 700, 100])
        var icon = findChild(badge, "statusIcon")
        verify(String(icon.source).indexOf("qrc:/Kesl2/img/") === 0, icon.source)
        tryCompare(icon, "status", Image.Ready)
        var logs = framework.logs.filter(function (l) { return l.module === "VideoPanelStatusIcon" })
        compare(logs.length, 1)
        compare(logs[0].text, "state change to:" + data.state)
        compare(logs[0].category, "UI")
        findChild(badge, "statusIconFlash").complete()
        compare(badge.state, "")
        verify(!badge.visible)
    }

    function test_icons_differ_between_states() {
        var badge = createTemporaryObject(badgeComponent, tc)
        var seen = {}
        for (var i = 0; i < allStates.length; ++i) {
            badge.state = allStates[i]
            var src = String(findChild(badge, "statusIcon").source)
            verify(!seen.hasOwnProperty(src), allStates[i] + " shares " + src)
            seen[src] = true
            findChild(badge, "statusIconFlash").complete()
        }
    }

    function test_same_state_again_shows_again() {
        var badge = createTemporaryObject(badgeComponent, tc)
        var spy = createTemporaryQmlObject("import QtTest 1.2; SignalSpy { signalName: \"visibleChanged\" }", tc)
        spy.target = badge
        badge.state = "Play"
        tryCompare(badge, "visible", true)
        tryCompare(badge, "state", "", 5000)
        verify(!badge.visible)
        badge.state = "Play"
        tryCompare(badge, "visible", true)
        tryCompare(badge, "state", "", 5000)
        verify(!badge.visible)
        compare(spy.count, 4)
        compare(framework.logs.filter(function (l) { return l.text === "state change to:Play" }).length, 2)
    }

    function test_unknown_state_is_refused() {
        var badge = createTemporaryObject(badgeComponent, tc)
        badge.state = "Speed_3X"
        verify(!findChild(badge, "statusIconFlash").running)
        tryCompare(badge, "state", "")
        verify(!badge.visible)
        compare(framework.logs[framework.logs.length - 1].text, "unknown state:Speed_3X")
    }

    Component {
        id: failoverComponent
        Item {
            width: 300
            height: 100
            property alias mark: markTip
            FailoverIconTip {
                id: markTip
                x: 40
                y: 30
                width: 16
                height: 16
                viewer: tc
                autoDisappearInterval: 200
            }
        }
    }

    // The failover mark's tip, made on the window's content (here the test case), or null.
    function shownTip() { return findChild(tc, "failoverTip") }

    function test_no_icon_while_not_taken_over() {
        var row = createTemporaryObject(failoverComponent, tc)
        var icon = findChild(row.mark, "failoverIcon")
        verify(!icon.visible)
        mouseMove(row.mark, 8, 8)
        wait(20)
        verify(shownTip() === null)
        row.mark.takeover = true
        verify(icon.visible)
        compare(String(icon.source), "qrc:/Kesl2/img/icon_tree_failover_light.svg")
        row.mark.dark = true
        compare(String(icon.source), "qrc:/Kesl2/img/icon_tree_failover_dark.svg")
        tryCompare(icon, "status", Image.Ready)
    }

    function test_tip_texts_and_place_data() {
        return [
            { tag: "station", isStation: true, cameraType: 0,
              text: "The server is being backed up by a redundant server" },
            { tag: "external device", isStation: false, cameraType: CameraTypeEnum.externalDevice,
              text: "The DI/DO device is being backing up by a redundant server" },
            { tag: "camera", isStation: false, cameraType: CameraTypeEnum.box,
              text: "The camera is being backing up by a redundant server" }
        ]
    }
    function test_tip_texts_and_place(data) {
        var row = createTemporaryObject(failoverComponent, tc)
        row.mark.takeover = true
        row.mark.isStation = data.isStation
        row.mark.cameraType = data.cameraType
        row.mark.autoDisappearInterval = 60000
        mouseMove(tc, 500, 300)
        mouseMove(row.mark, 8, 8)
        tryVerify(function () { return shownTip() !== null })
        var tip = shownTip()
        compare(tip.parent, tc)
        compare(tip.text, data.text)
        compare(tip.arrowDirection, tip.direct.right)
        var icon = findChild(row.mark, "failoverIcon")
        var edge = icon.mapToItem(tc, icon.width, icon.height / 2)
        compare(tip.arrowX, Math.round(edge.x))
        compare(tip.arrowY, Math.round(edge.y))
        verify(tip.x > edge.x)
        compare(tip.y + tip.height / 2, tip.arrowY)
        verify(tip.visible)
        // hidden after the (lowered) interval while the pointer stays
        row.mark.autoDisappearInterval = 100
        compare(tip.autoDisappearInterval, 100)
        tryVerify(function () { return shownTip() === null }, 3000)
    }

    function test_tip_goes_when_the_pointer_leaves() {
        var row = createTemporaryObject(failoverComponent, tc)
        row.mark.takeover = true
        row.mark.autoDisappearInterval = 60000
        mouseMove(tc, 500, 300)
        mouseMove(row.mark, 8, 8)
        tryVerify(function () { return shownTip() !== null })
        mouseMove(tc, 500, 300)
        tryVerify(function () { return shownTip() === null })
        mouseMove(row.mark, 8, 8)
        tryVerify(function () { return shownTip() !== null })
        row.mark.takeover = false
        // gone at once (the destroyed tip leaves the tree on the next turn)
        tryVerify(function () { return shownTip() === null }, 50)
    }
}
