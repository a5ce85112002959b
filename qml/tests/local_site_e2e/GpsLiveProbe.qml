import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The program's e-map tab on the site's online map, driven by the test's pointer: the probe only
// reports where things are and what they show (the program loads the site's stand-in of the map
// provider: the test starts it with --maps-script). In turn it reports the launcher's "E-Map view"
// (clicked), the site's "Online Map" in the map browser (double-clicked), the GPS list's "All GPS"
// once the page holds the receivers' markers (clicked) and Truck 1's row once both markers show
// (clicked); then, with Truck 1 focused and detailed, where its live marker stands and what the
// information panel and the warning show, once the panel details the marker's fix, and again once
// the marker has moved on to another fix.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    property var page: null
    // 0 the launcher, 1 the map in the browser, 2 "All GPS", 3 Truck 1's row, 4 its first fix shown,
    // 5 a later fix shown, 6 done
    property int step: 0
    property string lastPoint: ""
    // a page question under way (the page answers on a later turn)
    property bool asking: false
    // the live marker's position at step 4
    property string first: ""

    function text(item, name) {
        var t = item ? ProbeItems.find(item, name) : null
        return t ? t.text : "none"
    }
    function info() {
        var panel = page.informationPanel
        return "info=" + panel.opened + " [" + text(panel.item, "gpsPositionText") + "|" + text(panel.item, "gpsSpeedText")
                + "|" + text(panel.item, "gpsTimeText") + "|" + text(panel.item, "gpsInfoMessage") + "]"
    }
    function warning() {
        return "warning=" + ProbeItems.shown(page.warningPanel.item)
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
    readonly property string markerQuestion:
        "(function () { var m = markerControl.marker('GPS_1'), at = m.getPosition();"
        + " return [at.lat().toFixed(6) + ',' + at.lng().toFixed(6), m.getVisible()] })()"

    Timer {
        running: true
        interval: 200
        repeat: true
        // each step has 60 s
        property int left: 300
        onTriggered: {
            if (--left <= 0) {
                stop()
                probe.report("gpslive stuck step=" + probe.step + " tab=" + !!probe.tab
                             + " page=" + (probe.page ? probe.page.mapKey + "," + probe.page.webViewLoaded + ","
                                           + probe.page.focusMarkerKey + " " + probe.info() + " " + probe.warning()
                                           : "none") + " first=" + probe.first)
                return
            }
            if (probe.asking)
                return
            if (probe.step === 0) {
                if (!ProbeItems.reportSteady(probe, "gpslive launcher", ProbeItems.findInWindow(probe, "launcherApp_E-Map view")))
                    return
                probe.step = 1
                left = 300
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "emapView",
                                                function (v) { return v.panelLoader !== undefined })
                var cell = probe.tab ? ProbeItems.findView(probe.tab.grid, "mapCell_/Online Map",
                                                           function (c) { return c.width > 0 }) : null
                if (!ProbeItems.reportSteady(probe, "gpslive map", cell, 20, 20))
                    return
                probe.step = 2
                left = 300
            } else if (probe.step === 2) {
                var panel = probe.tab.panel
                probe.page = panel ? panel.selectionPanel.map.googleMap : null
                if (!probe.page || !probe.page.webView || ProbeItems.find(panel, "emapPanelMask").visible)
                    return
                var all = ProbeItems.find(probe.page.listPanel.item, "displayAllGPSButton")
                probe.ask("Object.keys(markerControl.markers).sort().join(',')", function (keys) {
                    if (keys === "GPS_1,GPS_2" && ProbeItems.reportSteady(probe, "gpslive all", all))
                        probe.step = 3
                })
            } else if (probe.step === 3) {
                var row = ProbeItems.find(probe.page.listPanel.item, "gpsRow_GPS_1")
                probe.ask("['GPS_1', 'GPS_2'].every(function (k) { return markerControl.marker(k).getVisible() })",
                          function (both) {
                              if (both === true && ProbeItems.reportSteady(probe, "gpslive row", row)) {
                                  probe.step = 4
                                  left = 300
                              }
                          })
            } else if (probe.step === 4 || probe.step === 5) {
                var pg = probe.page
                if (pg.focusMarkerKey !== "GPS_1" || !pg.informationPanel.opened)
                    return
                var shownInfo = probe.info()
                probe.ask(probe.markerQuestion, function (m) {
                    // the panel details the fix the marker stands at (a later one than the first at step 5)
                    if (!m || shownInfo.indexOf("[" + m[0].replace(",", ", ") + "|") < 0 || shownInfo !== probe.info()
                            || (probe.step === 5 && m[0] === probe.first))
                        return
                    var line = "marker=" + m[0] + " shown=" + m[1] + " focus=" + pg.focusMarkerKey + " " + shownInfo
                            + " " + probe.warning()
                    if (probe.step === 4) {
                        probe.first = m[0]
                        probe.report("gpslive first " + line)
                        probe.step = 5
                        left = 300
                    } else {
                        probe.report("gpslive moved " + line)
                        probe.step = 6
                        stop()
                    }
                })
            }
        }
    }
}
