import QtQuick 2.15
import QtMultimedia 5.15
import QtTest 1.2
import KExtension.ViewCell 1.0
import KeslHarness 1.0

// Four live cameras at 5, 10, 25 and 30 frames a second, each through a VideoOutput in a 2 x 2
// grid: every picture reaches the screen in its camera's colour.
TestCase {
    id: tc
    name: "MediaPixels"
    width: 1280
    height: 720
    visible: true
    when: windowShown

    readonly property var cameras: ["C_2", "C_3", "C_1", "C_4"]
    readonly property var rates: [5, 10, 25, 30]
    readonly property var colours: ["#3ca050", "#3c64c8", "#c83c28", "#c8b43c"]

    Grid {
        id: grid
        columns: 2
        Repeater {
            id: tiles
            model: tc.cameras
            Item {
                width: 640; height: 360
                property alias cell: vc
                property int frames: 0
                ViewCell {
                    id: vc
                    onOneFramePresented: ++parent.frames
                    width: 640; height: 360
                    ip: "10.0.0.100"
                    rtspPort: 3454
                    username: "admin"
                    password: "Adm1n-pass"
                    urlList: ["/Media/Live/Normal?camera=" + modelData + "&streamindex=1"]
                    streamList: [1]
                }
                VideoOutput {
                    anchors.fill: parent
                    source: vc
                    fillMode: VideoOutput.Stretch
                }
            }
        }
    }

    function channelsNear(got, hex) {
        var want = [1, 3, 5].map(function (k) { return parseInt(hex.substr(k, 2), 16) })
        return Math.abs(got.r * 255 - want[0]) <= 10 && Math.abs(got.g * 255 - want[1]) <= 10
                && Math.abs(got.b * 255 - want[2]) <= 10
    }

    function test_grid_of_four_rates() {
        MediaFixture.manualClock = true
        for (var i = 0; i < 4; ++i)
            tiles.itemAt(i).cell.ConnectDataBroker()
        wait(0)
        MediaFixture.advance(1000)
        for (i = 0; i < 4; ++i) {
            compare(tiles.itemAt(i).cell.connectStatus, ViewCell.ConnStatusConnected)
            compare(tiles.itemAt(i).frames, rates[i], cameras[i])
            compare(tiles.itemAt(i).cell.framerate, rates[i])
        }
        benchControl.waitForFrame(grid)
        var image = grabImage(grid)
        image.save(benchControl.screenshotPath("grid_5_10_25_30_fps"))
        for (i = 0; i < 4; ++i) {
            var x = (i % 2) * 640 + 320, y = Math.floor(i / 2) * 360 + 180
            var got = image.pixel(x, y)
            verify(channelsNear(got, colours[i]), cameras[i] + ": " + got + " vs " + colours[i])
        }
        // The frame counter is drawn top left, in white, on each picture.
        var counter = false
        for (var px = 8; px < 60 && !counter; ++px)
            for (var py = 8; py < 60 && !counter; ++py)
                counter = image.pixel(px, py).r > 0.9 && image.pixel(px, py).g > 0.9
        verify(counter, "the frame number is on the first picture")
    }
}
