import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/Kesl2/Common/GoogleMap"

// The online map's page over the stand-in maps script, for bench_qml_onlinemap: a track filled to a
// size, then appends through the published object, or the same appends made on a bare polyline of
// the page by one runJavaScript call each. `finished(ms)` ends each step.
Window {
    id: root
    visible: true
    width: 800
    height: 600

    signal ready()
    signal finished(real ms)

    property var _sent: ({})

    GoogleMap {
        id: map
        anchors.fill: parent
        scriptAddress: benchScriptAddress
        mapKey: "bench"
        onWebEngineViewReady: root.ready()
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
        _js("var pts = []; for (var i = 0; i < " + n + "; ++i) pts.push(new google.maps.LatLng(i * 1e-5, 0));"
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

    function bareAppends(count) {
        var started = Date.now()
        for (var i = 0; i < count; ++i) {
            var last = i === count - 1
            _js("var p = bare.getPath(); if (p.getLength() >= 86400) p.removeAt(0);"
                + "p.push(new google.maps.LatLng(" + (1 + i * 1e-5) + ", 1)); true",
                last ? function () { root.finished(Date.now() - started) } : undefined)
        }
    }
}
