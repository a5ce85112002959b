import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"

// On screen: a 2 x 2 grid of camera tiles streaming from the loopback media servers in this
// process: a root-station camera live over HTTP, a sub-station camera live from its station over
// TLS with the station user, a recording played back, and a camera whose login is refused.
TestCase {
    id: tc
    name: "MediaNetworkPixels"
    width: 660
    height: 380
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    readonly property int patience: 15000
    property var models
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    FixtureMainPanel { id: panel }

    Rectangle {
        id: scene
        width: 660; height: 380
        color: "#202225"
        Grid {
            x: 10; y: 10
            columns: 2
            Repeater {
                id: cells
                model: 4
                Rectangle {
                    width: 320; height: 180
                    color: "#101010"
                    property alias tile: t
                    property int presented: 0
                    ViewCell {
                        id: t
                        anchors.fill: parent
                        onOneFramePresented: ++parent.presented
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

    function initTestCase() {
        compare(mediaServers.error, "")
        models = panel.load("topology")
        verify(panel.decorate(models.standardTopology, {
            "S_2": { ipRole: "127.0.0.2", wifiAddressRole: "127.0.0.2", stationPasswordRole: "st2-pass",
                     httpPortRole: mediaServers.stationHttpsPort, httpsPortRole: mediaServers.stationHttpsPort }
        }))
        var s2 = models.standardTopology.FindItem("S_2", true).getData("childModelRole")
        verify(modelFixture.insertRecord(s2, "topology", { idRole: "S_2/C_7", nodeIDRole: "S_2/C_7", nameRole: "S2 Camera 7",
                                                           nodeTypeRole: 0, camTypeRole: 1, connectedRole: true }))
        verify(panel.decorate(models.location, { "C_2": { locationRole: "Loc3" } }))
        fm.reset()
        compare(fm.backend, "network")
        verify(fm.trustCertificate(mediaServers.certificate))
        fm.networkTimeout(patience)
        framework.set("host", "127.0.0.1")
        framework.set("username", "admin")
        framework.set("password", "Adm1n-pass")
        ServerInfoPlugin.httpPort = mediaServers.httpPort
        ServerInfoPlugin.httpsPort = mediaServers.httpsPort
        ClientSettingsPlugin.localDBList = []
    }

    function test_grid_from_the_servers() {
        var live = cells.itemAt(0), station = cells.itemAt(1), recorded = cells.itemAt(2), refused = cells.itemAt(3)
        // Root-station cameras through the management server; the sub-station camera directly.
        ClientSettingsPlugin.substationStreamingRelay = true
        live.tile.nodeID = "C_1"
        recorded.tile.nodeID = "C_2"
        refused.tile.nodeID = "C_4"
        refused.tile.setPassword("not-the-password")
        ClientSettingsPlugin.substationStreamingRelay = false
        station.tile.nodeID = "S_2/C_7"
        compare(station.tile.username, "$$StationUser$$")
        verify(station.tile.sslEnable)
        compare(live.tile.rtspPort, mediaServers.httpPort)

        live.tile.play(KvViewCellPlayType.live)
        station.tile.play(KvViewCellPlayType.live)
        recorded.tile.startTimestamp = at("10:00:10")
        recorded.tile.play(KvViewCellPlayType.playback)
        refused.tile.play(KvViewCellPlayType.live)
        tryVerify(function () { return live.presented >= 5 && station.presented >= 5 && recorded.presented >= 3 },
                  patience, "frames in three tiles")
        tryCompare(refused.tile, "authFailed", true, patience)
        tryCompare(refused.tile, "playState", KvViewCellPlayState.stopped, patience)
        compare(refused.presented, 0)
        // A few more frames, so that the outputs have painted them.
        var before = [live.presented, station.presented, recorded.presented]
        tryVerify(function () {
            return live.presented > before[0] + 2 && station.presented > before[1] + 2 && recorded.presented > before[2]
        }, patience, "more frames")
        compare(live.tile.playState, KvViewCellPlayState.playing)
        compare(station.tile.playState, KvViewCellPlayState.playing)
        compare(recorded.tile.playState, KvViewCellPlayState.playing)

        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("grid_from_the_servers"))
        var colours = ["#c83c28", "#28a0a0", "#3ca050"]
        for (var i = 0; i < 4; ++i) {
            var cx = 10 + (i % 2) * 320 + 160, cy = 10 + Math.floor(i / 2) * 180 + 90
            var got = image.pixel(cx, cy)
            if (i < 3) {
                verify(near(got, colours[i]), i + ": " + got)
            } else {
                // The refused tile shows no camera's picture: its background.
                colours.concat(["#c8b43c"]).forEach(function (c) { verify(!near(got, c), "refused: " + got) })
                verify(near(got, "#101010"), "refused: " + got)
            }
        }
        cells.itemAt(0).tile.stop()
        cells.itemAt(1).tile.stop()
        cells.itemAt(2).tile.stop()
    }
}
