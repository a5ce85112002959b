import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// Four media tiles side by side: live playing, paused playback, a stalled connect and a playback
// stopped at the end of its recording.
TestCase {
    id: tc
    name: "MediaTilePixels"
    width: 1700
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    Rectangle {
        id: scene
        width: 1700; height: 300
        color: "#202225"
        Row {
            x: 10; y: 20
            spacing: 10
            Repeater {
                id: tiles
                model: [
                    { camId: "C_2", locId: "" },
                    { camId: "C_3", locId: "Loc6" },
                    { camId: "C_4", locId: "" },
                    { camId: "C_2", locId: "Loc3" }
                ]
                Rectangle {
                    width: 400.5; height: 225.5
                    color: "#101010"
                    property alias tile: t
                    KvViewCell {
                        id: t
                        anchors.fill: parent
                        ip: "10.0.0.100"
                        username: "admin"
                        password: "Adm1n-pass"
                        camId: modelData.camId
                        locId: modelData.locId
                    }
                    Text {
                        anchors.bottom: parent.bottom
                        color: "white"
                        font.pixelSize: 14
                        textFormat: Text.PlainText
                        text: ["stopped", "connecting", "playing", "paused"][t.playState]
                              + (t.playedToEnd ? " (end)" : "")
                    }
                }
            }
        }
    }

    function near(got, hex) {
        var want = [1, 3, 5].map(function (k) { return parseInt(hex.substr(k, 2), 16) })
        return Math.abs(got.r * 255 - want[0]) <= 10 && Math.abs(got.g * 255 - want[1]) <= 10
                && Math.abs(got.b * 255 - want[2]) <= 10
    }

    function test_four_states() {
        fm.manualClock = true
        fm.stallAfterConnecting("C_4")
        var live = tiles.itemAt(0).tile, paused = tiles.itemAt(1).tile
        var stalled = tiles.itemAt(2).tile, ended = tiles.itemAt(3).tile
        live.play(KvViewCellPlayType.live)
        paused.seekForward(at("10:05:03"))
        stalled.play(KvViewCellPlayType.live)
        ended.startTimestamp = at("10:00:59")
        ended.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(2000)
        // The end of the recording shows after a one-second hold of the wall clock, which a loaded
        // machine may stretch.
        tryCompare(ended, "playState", KvViewCellPlayState.stopped, 10000)
        compare(live.playState, KvViewCellPlayState.playing)
        compare(paused.playState, KvViewCellPlayState.paused)
        compare(stalled.playState, KvViewCellPlayState.connecting)
        verify(ended.playedToEnd)
        verify(benchControl.drawNow(scene), "a frame drawn")
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("four_tile_states"))
        var colours = ["#3ca050", "#3c64c8"]
        for (var i = 0; i < 4; ++i) {
            var cell = tiles.itemAt(i), tile = cell.tile
            var cx = 10 + i * 410.5 + 200, cy = 20 + 112
            if (i < 2)
                verify(near(image.pixel(cx, cy), colours[i]), i + ": " + image.pixel(cx, cy))
            // The picture covers the tile in whole pixels.
            compare(tile.videoOutput.width, Math.floor(cell.width))
            compare(tile.videoOutput.height, Math.floor(cell.height))
            verify(cell.width - tile.videoOutput.width < 1)
        }
        // The stalled tile shows no picture: its background.
        verify(near(image.pixel(10 + 2 * 410.5 + 200, 132), "#101010"))
        fm.reset()
    }
}
