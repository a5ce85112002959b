import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "ProbeItems.js" as ProbeItems

// The program's e-map tab on the site's online map, driven by the test's pointer: the probe only
// reports where things are and what they show (the program loads the site's stand-in of the map
// provider: the test starts it with --maps-script). In turn it reports the launcher's "E-Map view" (clicked), the site's "Online Map" in the map
// browser (double-clicked), the GPS list's "All GPS" once the page holds the receivers' markers
// (clicked), Truck 1's row once both markers show (clicked), then, with Truck 1 focused and
// detailed, its marker on the page (clicked); with the map bound to it open beside the marker,
// under the GPS list, the list's close button (clicked), then the bound map's camera item of C_1
// (clicked); the "gpsMarker" window playing C_1 live (the pointer goes over it) and its play type
// button (clicked). Once the receiver plays back, what the page draws for it: its
// playback marker and track, the live marker, and the information panel; then the play type
// button again (clicked) and, live again, the live marker.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property var page: null
    // 0 the launcher, 1 the map in the browser, 2 "All GPS", 3 Truck 1's row, 4 its marker, 5 the
    // list's close button, 6 the camera on the bound map, 7 the window to hover, 8 its play type,
    // 9 the playback, 10 the play type again, 11 live again, 12 done
    property int step: 0
    // what the last turn saw of the point to click next
    property string lastPoint: ""
    // a page question under way (the page answers on a later turn)
    property bool asking: false

    function text(item, name) {
        var t = item ? ProbeItems.find(item, name) : null
        return t ? t.text : "none"
    }
    function info() {
        var panel = page.informationPanel
        return "info=" + panel.opened + " [" + text(panel.item, "gpsPositionText") + "|" + text(panel.item, "gpsSpeedText")
                + "|" + text(panel.item, "gpsTimeText") + "|" + text(panel.item, "gpsInfoMessage") + "]"
    }
    // Whether a panel floating over the map lies over the point x,y of `item`.
    function covered(item, x, y) {
        var panels = [page.placeSearchBox, page.informationPanel.item, page.warningPanel.item, page.listPanel.item]
        for (var i = 0; i < panels.length; ++i) {
            var p = panels[i]
            if (!ProbeItems.shown(p))
                continue
            var at = item.mapToItem(p, x, y)
            if (at.x >= 0 && at.y >= 0 && at.x < p.width && at.y < p.height)
                return true
        }
        return false
    }
    function gpsWindow() {
        var p = tab ? tab.panel : null
        return p ? p.videoPanel.getCell("gpsMarker") : null
    }
    // Asks the page `code` (an expression) and hands its answer to `done` on a later turn.
    function ask(code, done) {
        asking = true
        page.webView.runJavaScript("(function () { try { return " + code + " } catch (e) { return null } })()",
                                   function (r) {
                                       probe.asking = false
                                       done(r)
                                   })
    }

    // The playback track as the page draws it once it ends where the playback marker stands: its
    // consecutive points alike taken as one, each a letter naming one of the distinct points
    // (sorted, "lat,lng" with six decimals); the playback marker, the live marker's opacity and
    // label, the track's colour and visibility.
    readonly property string playbackQuestion:
        "(function () { var line = pathControl.paths['GPS_1_pb'].line, path = line.getPath(), runs = [], seen = {};"
        + " for (var i = 0; i < path.getLength(); ++i) { var p = path.getAt(i);"
        + "   var s = p.lat().toFixed(6) + ',' + p.lng().toFixed(6);"
        + "   if (runs[runs.length - 1] !== s) runs.push(s); seen[s] = true }"
        + " var distinct = Object.keys(seen).sort(), alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';"
        + " if (distinct.length > alphabet.length) return null;"
        + " var pb = markerControl.marker('GPS_1_pb'), live = markerControl.marker('GPS_1'), at = pb.getPosition();"
        + " var marker = at.lat().toFixed(6) + ',' + at.lng().toFixed(6);"
        + " if (runs[runs.length - 1] !== marker) return null;"
        + " return [runs.length, distinct.join(';'), runs.map(function (s) { return alphabet[distinct.indexOf(s)] }).join(''),"
        + "   marker, pb.getVisible(), pb.getLabel() ? pb.getLabel().text : '',"
        + "   live.getOpacity(), live.getLabel() ? live.getLabel().text : '', line.get('strokeColor'), line.getVisible()] })()"

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        onTriggered: {
            if (--left <= 0) {
                stop()
                var w = probe.gpsWindow()
                var tl = probe.tab && probe.tab.panel && probe.tab.panel.timelineLoader.item
                        ? probe.tab.panel.timelineLoader.item.timeline : null
                probe.report("gpsplay stuck step=" + probe.step + " tab=" + !!probe.tab
                             + " window=" + (w ? w.viewCell.nodeID + "," + w.viewCell.isLive + "," + w.viewCell.playState : "none")
                             + " timeline=" + (tl ? tl.ePlayStatus + "," + tl.indicatorTimestamp : "none")
                             + " page=" + (probe.page ? probe.page.mapKey + "," + probe.page.webViewLoaded + ","
                                           + probe.page.focusMarkerKey + " " + probe.info() : "none")
                             + " viewer=" + (probe.page ? probe.page.emapViewer.visible + "," + probe.page.emapViewer.mapId : "none"))
                return
            }
            if (probe.asking)
                return
            if (probe.step === 0) {
                var app = ProbeItems.findInWindow(probe, "launcherApp_E-Map view")
                if (!ProbeItems.reportSteady(probe, "gpsplay launcher", app))
                    return
                probe.step = 1
                left = 300
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "emapView",
                                                function (v) { return v.panelLoader !== undefined })
                var cell = probe.tab ? ProbeItems.findView(probe.tab.grid, "mapCell_/Online Map",
                                                           function (c) { return c.width > 0 }) : null
                if (!ProbeItems.reportSteady(probe, "gpsplay map", cell, 20, 20))
                    return
                probe.step = 2
                left = 300
            } else if (probe.step === 2) {
                var panel = probe.tab.panel
                probe.page = panel ? panel.selectionPanel.map.googleMap : null
                if (!probe.page)
                    return
                if (!probe.page.webView || ProbeItems.find(panel, "emapPanelMask").visible)
                    return
                var all = ProbeItems.find(probe.page.listPanel.item, "displayAllGPSButton")
                probe.ask("Object.keys(markerControl.markers).sort().join(',')", function (keys) {
                    if (keys === "GPS_1,GPS_2" && ProbeItems.reportSteady(probe, "gpsplay all key=" + probe.page.mapKey
                                                                          + " warning=" + probe.text(probe.page.warningPanel.item, "gpsWarningText"),
                                                                          all))
                        probe.step = 3
                })
            } else if (probe.step === 3) {
                var row = ProbeItems.find(probe.page.listPanel.item, "gpsRow_GPS_1")
                probe.ask("['GPS_1', 'GPS_2'].every(function (k) { return markerControl.marker(k).getVisible() })",
                          function (both) {
                              if (both === true && ProbeItems.reportSteady(probe, "gpsplay row", row))
                                  probe.step = 4
                          })
            } else if (probe.step === 4) {
                var pg = probe.page
                if (pg.focusMarkerKey !== "GPS_1" || !pg.informationPanel.opened)
                    return
                // a point of the marker's icon that shows (the other truck's label may lie over most of it)
                probe.ask("(function () { var p = __mapsStub.maps[0].pixelOf(markerControl.position('GPS_1'));"
                          + " var node = markerControl.marker('GPS_1')._node;"
                          + " for (var dy = -2; dy >= -20; --dy) for (var dx = -9; dx <= 9; ++dx) {"
                          + "   var e = document.elementFromPoint(p.x + dx, p.y + dy);"
                          + "   if (e && node.contains(e)) return [p.x + dx, p.y + dy] }"
                          + " return null })()", function (p) {
                              if (p && ProbeItems.reportSteady(probe, "gpsplay marker focus=" + pg.focusMarkerKey
                                                               + " " + probe.info(), pg.webView, p[0], p[1])) {
                                  probe.step = 5
                                  left = 300
                              }
                          })
            } else if (probe.step === 5) {
                // the bound map opens beside the marker, under the GPS list: the user closes the list
                var viewer = probe.page.emapViewer
                if (!viewer.visible || !viewer.mapReady || !viewer.getWidgetObjByID("C_1"))
                    return
                if (!ProbeItems.reportSteady(probe, "gpsplay viewer map=" + viewer.mapId + " close list",
                                             ProbeItems.find(probe.page.listPanel.item, "gpsListCloseButton")))
                    return
                probe.step = 6
                left = 300
            } else if (probe.step === 6) {
                var bound = probe.page.emapViewer
                var camera = bound.getWidgetObjByID("C_1")
                if (probe.page.listPanel.opened || !camera || !camera.visible || probe.covered(camera, camera.width / 2, camera.height - 4))
                    return
                if (!ProbeItems.reportSteady(probe, "gpsplay camera viewer=" + bound.visible, camera, camera.width / 2,
                                             camera.height - 4))
                    return
                probe.step = 7
                left = 300
            } else if (probe.step === 7) {
                var win = probe.gpsWindow()
                if (!win || !win.viewCell.isLive || win.viewCell.playState !== KvViewCellPlayState.playing)
                    return
                if (!ProbeItems.reportSteady(probe, "gpsplay window node=" + win.viewCell.nodeID + " viewer="
                                             + probe.page.emapViewer.visible, win.viewCell))
                    return
                probe.step = 8
                left = 300
            } else if (probe.step === 8) {
                var cellItem = probe.gpsWindow().viewCell
                var button = ProbeItems.find(cellItem, "playTypeControl")
                if (!button || !button.visible || !ProbeItems.reportSteady(probe, "gpsplay playtype", button))
                    return
                probe.step = 9
                left = 300
            } else if (probe.step === 9) {
                var p9 = probe.page
                var timeline = probe.tab.panel.timelineLoader.item ? probe.tab.panel.timelineLoader.item.timeline : null
                if (p9.focusMarkerKey !== "GPS_1_pb" || !timeline)
                    return
                var indicator = timeline.indicatorTimestamp
                var shownInfo = probe.info()
                // The panel asks the fix at the indicator each second; a busy machine answers late, so the
                // report waits until the panel shows the fix recorded at the indicator (Truck 1 records one a
                // minute) rather than one of a minute before.
                var shownTime = /\|(\d{4})\/(\d\d)\/(\d\d) (\d\d):(\d\d):(\d\d)\|/.exec(shownInfo)
                if (!shownTime)
                    return
                var fixMs = Date.UTC(+shownTime[1], shownTime[2] - 1, +shownTime[3], +shownTime[4], +shownTime[5],
                                     +shownTime[6])
                if (fixMs > indicator || indicator - fixMs >= 60000)
                    return
                probe.ask(probe.playbackQuestion, function (r) {
                    // the day's track whole, ending at the recorded fix the marker and the panel show
                    if (!r || r[0] < 1400 || shownInfo.indexOf("[" + r[3].replace(",", ", ") + "|") < 0
                            || shownInfo !== probe.info())
                        return
                    probe.report("gpsplay played focus=" + p9.focusMarkerKey + " window=" + probe.gpsWindow().viewCell.isLive
                                 + " runs=" + r[0] + " marker=" + r[3] + " shown=" + r[4] + " label=" + r[5]
                                 + " live=" + r[6] + "," + r[7] + " colour=" + r[8] + "," + r[9] + " indicator="
                                 + indicator + " " + shownInfo + " points=" + r[1] + " order=" + r[2])
                    probe.step = 10
                    left = 300
                })
            } else if (probe.step === 10) {
                // the user switches the window back to live
                var again = ProbeItems.find(probe.gpsWindow().viewCell, "playTypeControl")
                if (!again || !again.visible || !ProbeItems.reportSteady(probe, "gpsplay playtype again", again))
                    return
                probe.step = 11
                left = 300
            } else if (probe.step === 11) {
                var p11 = probe.page
                if (!probe.gpsWindow().viewCell.isLive || p11.focusMarkerKey !== "GPS_1")
                    return
                probe.ask("[markerControl.has('GPS_1_pb'), pathControl.has('GPS_1_pb'), markerControl.opacity('GPS_1'),"
                          + " markerControl.marker('GPS_1').getLabel().text]", function (r) {
                              if (!r || r[0] || r[1])
                                  return
                              probe.report("gpsplay live again focus=" + p11.focusMarkerKey + " live=" + r[2] + "," + r[3])
                              probe.step = 12
                              stop()
                          })
            }
        }
    }
}
