import QtQuick 2.15
import QtQuick.Window 2.15
import QtWebChannel 1.15
import QtWebEngine 1.10
import "qrc:/Kesl2/Common/GoogleMap"

// The online map's page over the stand-in maps script, for bench_qml_onlinemap: a track filled to a
// size, then appends through the published object; beside it the peer, a bare page of the same maps
// script holding one polyline, fed the same points the way Qt documents for pushing data into a
// page: a signal of an object published on a web channel, one emission per point, whose handler in
// the page drops the oldest point and pushes the new one. `finished(ms)` ends each step.
Window {
    id: root
    visible: true
    width: 800
    height: 600

    signal ready()
    signal finished(real ms)

    property var _sent: ({})
    property bool _mapReady: false
    property bool _bareReady: false
    function _readyWhenBoth() {
        if (_mapReady && _bareReady)
            ready()
    }

    // The peer's published object: `append` carries one point to the bare page.
    QtObject {
        id: bareChannel
        signal append(real lat, real lng)
        function pageReady() { root._bareReady = true; root._readyWhenBoth() }
    }
    WebChannel {
        id: bareWebChannel
        Component.onCompleted: registerObject("peer", bareChannel)
    }
    WebEngineView {
        id: bareView
        x: 0
        y: 0
        width: 200
        height: 150
        webChannel: bareWebChannel
        url: benchBarePage
        z: -1
    }

    GoogleMap {
        id: map
        anchors.fill: parent
        scriptAddress: benchScriptAddress
        mapKey: "bench"
        onWebEngineViewReady: { root._mapReady = true; root._readyWhenBoth() }
        Component.onCompleted: loadWebEnginView()
    }

    function _js(code, done) { map.webView.runJavaScript(code, done) }
    function _waitFor(code, value, started) {
        _js(code, function (r) {
            if (r === value)
                root.finished(Date.now() - started)
            else
                _waitFor(code, value, started)
        })
    }

    // The channel's track "bench" and the bare polyline hold `n` points, hidden so that the
    // stand-in's drawing does not count.
    function prepare(n) {
        bareView.runJavaScript("var pts = []; for (var i = 0; i < " + n + "; ++i) pts.push(new google.maps.LatLng(i * 1e-5, 0));"
            + "window.bare = new google.maps.Polyline({ map: mainMap, path: pts, visible: false }); true")
        _fill("bench", n)
    }
    // The channel's track "small" holds `n` points.
    function prepareSmall(n) { _fill("small", n) }
    function _fill(key, n) {
        var points = []
        for (var i = 0; i < n; ++i)
            points.push({ lat: i * 1e-5, lng: 0 })
        map.addPath(key, points, "#ff0000", false)
        _sent[key] = 0
        _waitFor("pathControl.paths['" + key + "'] ? pathControl.paths['" + key + "'].line.getPath().getLength() + ':' "
                 + "+ pathControl.paths['" + key + "'].line.getPath().pushCount : ''", n + ":0", Date.now())
    }

    function _appends(key, count) {
        var started = Date.now()
        for (var i = 0; i < count; ++i, ++_sent[key])
            map.updatePathPosition(key, 1 + _sent[key] * 1e-5, 1, "#ff0000")
        _waitFor("pathControl.paths['" + key + "'].line.getPath().pushCount", _sent[key], started)
    }
    function channelAppends(count) { _appends("bench", count) }
    function smallAppends(count) { _appends("small", count) }

    property int _bareSent: 0
    function bareAppends(count) {
        var started = Date.now()
        for (var i = 0; i < count; ++i, ++_bareSent)
            bareChannel.append(1 + _bareSent * 1e-5, 1)
        _waitBare("bare.getPath().pushCount", _bareSent, started)
    }
    function _waitBare(code, value, started) {
        bareView.runJavaScript(code, function (r) {
            if (r === value)
                root.finished(Date.now() - started)
            else
                _waitBare(code, value, started)
        })
    }
}
