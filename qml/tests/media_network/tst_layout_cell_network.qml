import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../CameraTopology.js" as CameraTopology

// Layout cells against the loopback media servers of this process: a stream the server ends is
// asked for again after the cell's reconnect interval, and a server that never answers is asked
// again each interval while another cell on it plays on.
TestCase {
    id: tc
    name: "LayoutCellNetwork"

    readonly property var fm: MediaFixture
    // Network steps on a loaded machine: generous, never part of what is checked.
    readonly property int patience: 15000

    FixtureMainPanel { id: panel }

    Component {
        id: cellComponent
        LayoutPanelViewCell {
            id: cell
            width: 320; height: 180
            property int presented: 0
            Connections {
                target: tc.findTile(cell)
                function onOneFramePresented() { ++cell.presented }
            }
        }
    }
    function findTile(c) { return findChild(c, "cameraTile") }

    function init() {
        CameraTopology.load(panel, modelFixture)
        TopologyMgtPlugin.logicalTreeModelWithRemovedCamera = panel.mdLogicalTree
        UserManagementPlugin.permissionList = [0, 1]
        fm.reset()
        compare(fm.backend, "network")
        verify(fm.trustCertificate(mediaServers.certificate))
        fm.networkTimeout(patience)
        mediaServers.clear()
        framework.set("host", "127.0.0.1")
        framework.set("username", "admin")
        framework.set("password", "Adm1n-pass")
        framework.set("authType", "basic")
        framework.set("passwordHashed", false)
        ServerInfoPlugin.httpPort = mediaServers.httpPort
        ServerInfoPlugin.httpsPort = mediaServers.httpsPort
        ClientSettingsPlugin.substationStreamingRelay = true
        ClientSettingsPlugin.localDBList = []
    }

    function cleanup() {
        panel.unload()
    }

    function makeCell(props) {
        var c = createTemporaryObject(cellComponent, tc, props || {})
        verify(c !== null)
        findChild(c, "playStateChangedLogic").reconnectInterval = 300
        return c
    }
    function requestLines(which) {
        return mediaServers.requestLog(which).filter(function (l) { return l.indexOf("GET ") === 0 })
    }
    function playLive(c) {
        c.play(KvViewCellPlayType.live)
        tryVerify(function () { return c.presented >= 3 }, patience, "decoded frames on screen")
        compare(c.playState, KvViewCellPlayState.playing)
    }

    function test_closed_tls_stream_plays_again() {
        framework.set("host", "127.0.0.2")
        mediaServers.closeAtPart("secure", 5)
        var c = makeCell({ nodeID: "C_1" })
        verify(findTile(c).sslEnable)
        playLive(c)
        // The stream already running keeps its fault; the next one is sound.
        mediaServers.clear()
        tryCompare(c, "playState", KvViewCellPlayState.stopped, patience)
        var before = c.presented
        tryVerify(function () { return c.presented >= before + 3 }, patience, "frames after the reconnect")
        compare(c.playState, KvViewCellPlayState.playing)
        compare(requestLines("secure"), ["GET /Media/Live/Normal?camera=C_1&streamindex=1 HTTP/1.1"])
    }

    function test_silent_server_is_asked_each_interval() {
        fm.networkTimeout(1000)
        var healthy = makeCell({ nodeID: "C_1" })
        playLive(healthy)
        verify(mediaServers.setFault("server", "neverAnswer", 0))
        var silent = makeCell({ nodeID: "C_2" })
        silent.play(KvViewCellPlayType.live)
        // The first request and at least two more, one per try.
        tryVerify(function () {
            return requestLines("server").filter(function (l) { return l.indexOf("camera=C_2") >= 0 }).length >= 3
        }, patience, "the silent server asked again: " + JSON.stringify(requestLines("server")))
        compare(silent.presented, 0)
        compare(requestLines("server").filter(function (l) { return l.indexOf("camera=C_1") >= 0 }).length, 1)
        var before = healthy.presented
        tryVerify(function () { return healthy.presented >= before + 5 }, patience, "the other cell plays on")
        compare(healthy.playState, KvViewCellPlayState.playing)
    }
}
