import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "../mediator"
import "../common/Pixels.js" as Pixels

// The 2 x 2 view synchronised at 4x with the timeline panel under it, from 10:00:30: C_1 (Loc1),
// C_1 again (Loc5) and C_2 (Loc3) recorded there, C_3 (Loc6) only from 10:05, so its cell keeps the
// group's time without a picture.
RoadTestCase {
    id: tc
    name: "MediatorPixels"
    addedEffect: false

    readonly property var cameraColours: ["#c83c28", "#3ca050", "#3c64c8", "#c8b43c"]

    function test_synchronised_view_at_4x() {
        var tab = makeTab(at("10:00:30"))
        clickCell(tab, 0)
        tryCompare(tab.timeline, "ePlayStatus", TimelineStatus.playing)
        clickButton(tab, "syncPlaybackButton")
        tab.timeline.forceActiveFocus()
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        compare(tab.mediator.syncPBGroup.playspeed, KvViewCellPlaySpeed.playSpeed_4x)
        advance(600)
        verify(tab.mediator.syncPBGroup.isSync)
        verify(button(tab, "syncPlaybackButton").isSynchronous, "the sync button is on")
        compare(button(tab, "playButton").isPlayButton, false, "the play button shows pause")
        compare(findChild(tab.timeline, "speedText").text, "4x")
        compare(tile(tab, 2).codec, "dummy")

        benchControl.waitForFrame(tab)
        var image = grabImage(tab)
        image.save(benchControl.screenshotPath("synchronised_4x"))
        var expected = { 0: "#c83c28", 1: "#c83c28", 3: "#3ca050" }
        for (var i in expected) {
            var t = tile(tab, i)
            var m = Pixels.mismatch(image, tab, t, t.width / 4, t.height / 2, expected[i], 10)
            verify(m === "", "cell " + i + " " + m)
        }
        var gap = tile(tab, 2)
        var got = Pixels.channels(Pixels.pixelOf(image, tab, gap, gap.width / 4, gap.height / 2))
        cameraColours.forEach(function (c) {
            verify(!Pixels.within(got, Pixels.channels(c), 30), "the cell in the gap shows " + got)
        })
    }
}
