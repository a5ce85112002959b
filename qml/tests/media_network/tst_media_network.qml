import QtQuick 2.15
import QtTest 1.2
import KExtension.ViewCell 1.0 as ViewCellExt
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"
import "../common"
import "../CameraTopology.js" as CameraTopology

// Camera tiles against loopback media servers in this process: the address, port, credentials
// and TLS choice each tile composes from the signed-in host, the relay setting and the topology
// reach a real server, which answers with real H.264.
TestCase {
    id: tc
    name: "MediaNetwork"

    readonly property var fm: MediaFixture
    readonly property string password: "Adm1n-pass"
    // Network steps on a loaded machine: generous, never part of what is checked.
    readonly property int patience: 15000
    property var models
    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }

    FixtureMainPanel { id: panel }

    Component {
        id: tileComponent
        ViewCell {
            width: 320; height: 180
            property int presented: 0
            property var shown: []   // the filtered states in order
            onOneFramePresented: ++presented
            onPlayStateChanged: shown.push(playState)
        }
    }

    // Station S_2 reached directly at 127.0.0.2 on its server's HTTPS port.
    function prepareTopology() {
        models = CameraTopology.load(panel, modelFixture, {
            "S_2": { ipRole: "127.0.0.2", wifiAddressRole: "127.0.0.2", stationPasswordRole: "st2-pass",
                     httpPortRole: mediaServers.stationHttpsPort, httpsPortRole: mediaServers.stationHttpsPort }
        })
    }

    function initTestCase() {
        compare(mediaServers.error, "")
    }

    function init() {
        prepareTopology()
        fm.reset()
        compare(fm.backend, "network")
        verify(fm.trustCertificate(mediaServers.certificate))
        fm.networkTimeout(patience)
        mediaServers.clear()
        framework.set("host", "127.0.0.1")
        framework.set("username", "admin")
        framework.set("password", password)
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

    function makeTile(props) {
        var t = createTemporaryObject(tileComponent, tc, props || {})
        verify(t !== null)
        return t
    }
    function requestLines(which) {
        return mediaServers.requestLog(which).filter(function (l) { return l.indexOf("GET ") === 0 })
    }
    function playLive(t) {
        t.play(KvViewCellPlayType.live)
        tryVerify(function () { return t.presented >= 3 }, patience, "decoded frames on screen")
        compare(t.playState, KvViewCellPlayState.playing)
    }

    function test_live_data() {
        return [
            { tag: "root camera, relay on, management server's HTTP port", node: "C_1", relay: true, host: "127.0.0.1",
              server: "server", request: "GET /Media/Live/Normal?camera=C_1&streamindex=1 HTTP/1.1",
              user: "admin", ssl: false },
            { tag: "braced station ids lose their braces", node: "{S_2}/{S_3}/C_1", relay: true, host: "127.0.0.1",
              server: "server", request: "GET /Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1 HTTP/1.1",
              user: "admin", ssl: false },
            { tag: "relay on over TLS to 127.0.0.2", node: "S_2/S_3/C_1", relay: true, host: "127.0.0.2",
              server: "secure", request: "GET /Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1 HTTP/1.1",
              user: "admin", ssl: true },
            { tag: "relay off: the station over TLS with the station user", node: "S_2/C_7", relay: false,
              host: "127.0.0.1", server: "station", request: "GET /Media/Live/Normal?camera=C_7&streamindex=1 HTTP/1.1",
              user: "$$StationUser$$", ssl: true },
            { tag: "directory account: the host's authType \"ad\"", node: "C_1", relay: true, host: "127.0.0.1",
              authType: "ad", signIn: "CORP\\jdoe", signInPassword: "Dir3ctory-pass", directory: true,
              server: "server", request: "GET /Media/Live/Normal?camera=C_1&streamindex=1 HTTP/1.1",
              user: "CORP\\jdoe", ssl: false },
            { tag: "directory account over TLS", node: "S_2/S_3/C_1", relay: true, host: "127.0.0.2",
              authType: "ad", signIn: "CORP\\jdoe", signInPassword: "Dir3ctory-pass", directory: true,
              server: "secure", request: "GET /Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1 HTTP/1.1",
              user: "CORP\\jdoe", ssl: true },
            { tag: "directory sign-in, relay off: the station user is no directory account", node: "S_2/C_7",
              relay: false, host: "127.0.0.1", authType: "ad", signIn: "CORP\\jdoe", signInPassword: "Dir3ctory-pass",
              server: "station", request: "GET /Media/Live/Normal?camera=C_7&streamindex=1 HTTP/1.1",
              user: "$$StationUser$$", ssl: true },
            { tag: "signed in with the stored hash", node: "C_1", relay: true, host: "127.0.0.1", hashed: true,
              signInPassword: "6695f2da2461c896ee0b3fd48babab6f4a373241a1a812ed0605adedb6a740cf",
              server: "server", request: "GET /Media/Live/Normal?camera=C_1&streamindex=1 HTTP/1.1",
              user: "admin", ssl: false },
            { tag: "stored hash over TLS", node: "S_2/S_3/C_1", relay: true, host: "127.0.0.2", hashed: true,
              signInPassword: "6695f2da2461c896ee0b3fd48babab6f4a373241a1a812ed0605adedb6a740cf",
              server: "secure", request: "GET /Media/Live/Normal/S_2/S_3?camera=C_1&streamindex=1 HTTP/1.1",
              user: "admin", ssl: true }
        ]
    }
    function test_live(data) {
        ClientSettingsPlugin.substationStreamingRelay = data.relay
        framework.set("host", data.host)
        framework.set("authType", data.authType || "basic")
        framework.set("passwordHashed", !!data.hashed)
        if (data.signIn)
            framework.set("username", data.signIn)
        if (data.signInPassword)
            framework.set("password", data.signInPassword)
        var t = makeTile({ nodeID: data.node })
        compare(t.username, data.user)
        compare(t.sslEnable, data.ssl)
        compare(t.windowsADAuth, !!data.directory)
        playLive(t)
        compare(requestLines(data.server), [data.request])
        compare(t.codec, "H264")
        // Credentials reach the server only as a redacted header.
        var log = mediaServers.requestLog(data.server).join("\n")
        verify(log.indexOf(password) < 0 && log.indexOf("st2-pass") < 0, log)
        verify(!data.signInPassword || log.indexOf(data.signInPassword) < 0, log)
        verify(log.indexOf("Authorization: ***") >= 0, log)
        compare(log.indexOf("X-Auth-Kind: ad") >= 0, !!data.directory, log)
    }

    function test_wrong_password_fails_then_stops() {
        framework.set("password", "nope")
        var t = makeTile({ nodeID: "C_1" })
        t.play(KvViewCellPlayType.live)
        tryCompare(t, "authFailed", true, patience)
        compare(requestLines("server"), ["GET /Media/Live/Normal?camera=C_1&streamindex=1 HTTP/1.1"])
        tryCompare(t, "playState", KvViewCellPlayState.stopped, patience)
        compare(t.presented, 0)
    }

    // The server takes a directory account only as one: a host whose authType is not "ad" gets 401.
    function test_directory_account_needs_its_kind() {
        framework.set("username", "CORP\\jdoe")
        framework.set("password", "Dir3ctory-pass")
        var t = makeTile({ nodeID: "C_1" })
        verify(!t.windowsADAuth)
        t.play(KvViewCellPlayType.live)
        tryCompare(t, "authFailed", true, patience)
        tryCompare(t, "playState", KvViewCellPlayState.stopped, patience)
        // Signed in again as a directory account, the same tile plays.
        framework.set("authType", "ad")
        t.setCameraInfo()
        verify(t.windowsADAuth)
        playLive(t)
        verify(!t.authFailed)
    }

    function test_closed_stream_stops_and_plays_again() {
        mediaServers.closeAtPart("server", 5)
        var t = makeTile({ nodeID: "C_1" })
        playLive(t)
        tryCompare(t, "playState", KvViewCellPlayState.stopped, patience)
        verify(!t.authFailed)
        mediaServers.clear()
        var before = t.presented
        t.play(KvViewCellPlayType.live)
        tryVerify(function () { return t.presented >= before + 3 }, patience, "frames after playing again")
        compare(t.playState, KvViewCellPlayState.playing)
    }

    // A hostile server ends the stream of the tile that met it, which shows stopped; a second tile
    // on the same server plays on.
    function test_hostile_server_data() {
        return [
            { tag: "malformed part", fault: "malformed", part: 3 },
            { tag: "part over 8 MB", fault: "oversize", part: 3 },
            { tag: "truncated access unit", fault: "truncated", part: 3 },
            { tag: "header that never ends", fault: "endlessHeader" },
            { tag: "accepts and never answers", fault: "neverAnswer" },
            { tag: "TLS with a certificate nobody trusts", stranger: true }
        ]
    }
    function test_hostile_server(data) {
        // Short: the stall cases end by silence.
        fm.networkTimeout(2000)
        var where = "server"
        if (data.stranger) {
            framework.set("host", "127.0.0.2")
            where = "secure"
        }
        var healthy = makeTile({ nodeID: "C_1" })
        playLive(healthy)
        if (data.stranger)
            ServerInfoPlugin.httpsPort = mediaServers.strangerHttpsPort
        else
            verify(mediaServers.setFault(where, data.fault, data.part || 0))
        var hostile = makeTile({ nodeID: "C_1" })
        compare(hostile.rtspPort, data.stranger ? mediaServers.strangerHttpsPort : mediaServers.httpPort)
        hostile.play(KvViewCellPlayType.live)
        tryVerify(function () { return hostile.shown[hostile.shown.length - 1] === KvViewCellPlayState.stopped },
                  patience, "the hostile tile stops")
        compare(hostile.playState, KvViewCellPlayState.stopped)
        verify(!hostile.authFailed)
        compare(hostile.shown.indexOf(KvViewCellPlayState.stopped), hostile.shown.length - 1)
        if (data.part)
            verify(hostile.presented < data.part, "no picture from the faulty part on: " + hostile.presented)
        else
            compare(hostile.presented, 0)
        if (data.stranger)
            compare(requestLines("stranger"), [])   // no request goes to a peer that is not trusted
        // The other tile on the same server went on all along and still does.
        compare(healthy.playState, KvViewCellPlayState.playing)
        var before = healthy.presented
        tryVerify(function () { return healthy.presented >= before + 5 }, patience, "the healthy tile plays on")
        compare(healthy.playState, KvViewCellPlayState.playing)
        // The hostile tile tries again and meets the same server: a clean stop again, no crash.
        var mark = hostile.shown.length
        hostile.play(KvViewCellPlayType.live)
        tryVerify(function () {
            var after = hostile.shown.slice(mark)
            return after.length >= 2 && after[0] === KvViewCellPlayState.connecting
                   && after[after.length - 1] === KvViewCellPlayState.stopped
        }, patience, "connecting, then stopped again: " + JSON.stringify(hostile.shown))
    }

    // Loc3: camera C_2 at 5 fps, recorded 10:00 to 10:01, on the management server.
    function test_playback_to_the_end() {
        verify(panel.decorate(models.location, { "C_2": { locationRole: "Loc3" } }))
        var start = at("10:00:58")
        var t = makeTile({ nodeID: "C_2", startTimestamp: start, playSpeed: ViewCellExt.ViewCell.PlaySpeed_2x })
        compare(t.locId, "Loc3")
        t.play(KvViewCellPlayType.playback)
        tryCompare(t, "playedToEnd", true, patience)
        compare(requestLines("server"), ["GET /Media/Playback?location=2&relay=&start=" + start
                                         + "&speed=1&dir=1&type=darwin HTTP/1.1"])
        verify(t.presented > 0)
        verify(!t.authFailed)
    }

    // More tiles on one server than a shared connection pool would open (six per host).
    function test_eight_tiles_on_one_server() {
        var tiles = []
        for (var i = 0; i < 8; ++i)
            tiles.push(makeTile({ nodeID: "C_1" }))
        tiles.forEach(function (t) { t.play(KvViewCellPlayType.live) })
        tiles.forEach(function (t, i) {
            tryVerify(function () { return t.presented >= 1 }, patience, "tile " + i + " shows frames")
        })
        compare(requestLines("server").length, 8)
    }
}
