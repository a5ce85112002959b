import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../CameraTopology.js" as CameraTopology

// Three camera tiles given only node ids: a sub-station camera through the relay, the same camera
// straight from its station, and a local-database camera in playback.
TestCase {
    id: tc
    name: "CameraTilePixels"
    width: 1300
    height: 300
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture
    property var models

    FixtureMainPanel { id: panel }

    // The first tile reads its own settings with the relay on; the others the shared ones (off).
    QtObject {
        id: relaySettings
        property bool substationStreamingRelay: true
        property var localDBList: []
    }

    Rectangle {
        id: scene
        width: 1300; height: 300
        color: "#202225"
        Row {
            x: 10; y: 10
            spacing: 10
            Repeater {
                id: tiles
                model: 3
                Item {
                    width: 400; height: 260
                    property alias tile: t
                    ViewCell {
                        id: t
                        width: 400; height: 225
                    }
                    Text {
                        y: 232
                        color: "white"
                        font.pixelSize: 16
                        textFormat: Text.PlainText
                        text: t.camName + (t.relayPath !== "" && !t.fromLocalDB ? " (relay)" : t.fromLocalDB ? " (local database)" : " (direct)")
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
        models = CameraTopology.load(panel, modelFixture)
        framework.set("host", "10.0.0.100")
        framework.set("username", "admin")
        framework.set("password", "Adm1n-pass")
        ServerInfoPlugin.httpsPort = 3455
        ServerInfoPlugin.httpPort = 3454
        ClientSettingsPlugin.localDBList = ["LDB_1"]
    }

    function test_three_tiles() {
        fm.manualClock = true
        var relayed = tiles.itemAt(0).tile, direct = tiles.itemAt(1).tile, archive = tiles.itemAt(2).tile
        ClientSettingsPlugin.substationStreamingRelay = false
        relayed.clientSettings = relaySettings
        relayed.nodeID = "S_2/C_7"
        direct.nodeID = "S_2/C_7"
        archive.nodeID = "LDB_1/C_4"
        archive.startTimestamp = Date.parse("2026-01-05T10:00:05Z")
        compare([relayed.camName, direct.camName, archive.camName], ["S2 Camera 7", "S2 Camera 7", "Archive Camera 4"])
        compare(relayed.ip, "10.0.0.100")
        compare(direct.ip, "10.0.20.254")
        verify(archive.fromLocalDB)
        relayed.play(KvViewCellPlayType.live)
        direct.play(KvViewCellPlayType.live)
        archive.play(KvViewCellPlayType.playback)
        wait(0)
        fm.advance(1000)
        for (var i = 0; i < 3; ++i)
            compare(tiles.itemAt(i).tile.playState, KvViewCellPlayState.playing, String(i))
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath("relay_direct_local_database"))
        var colours = ["#28a0a0", "#28a0a0", "#c8b43c"]
        for (i = 0; i < 3; ++i) {
            var got = image.pixel(10 + i * 410 + 200, 10 + 112)
            verify(near(got, colours[i]), i + ": " + got)
        }
        fm.reset()
        panel.unload()
    }
}
