import QtQuick 2.15
import "ProbeItems.js" as ProbeItems

// The program's e-map tab on the site's online map, driven by the test's pointer: the probe only
// reports where things are and what they show. It reports the launcher's "E-Map view" application
// (the test clicks it to open the tab), then the site's "Online Map" in the tab's map browser (the
// test double-clicks it). Then either the map's error page (the provider out of reach): its texts
// and a point of the page clear of them; or the page with the maps script loaded: the key and the
// address it was loaded with, and a point of the map clear of its panels and controls.
Item {
    id: probe
    signal report(string line)
    width: 0
    height: 0

    property var tab: null
    // 0 the launcher, 1 the online map in the browser, 2 the page, 3 done
    property int step: 0

    // what the last turn saw of the point to click next
    property string lastPoint: ""

    Timer {
        id: ticker
        running: true
        interval: 200
        repeat: true
        // each step has 50 s
        property int left: 250
        property int settled: 0
        onTriggered: {
            if (--left <= 0) {
                stop()
                var p = probe.tab ? probe.tab.panel : null
                var page = probe.tab ? ProbeItems.find(probe.tab, "googleMapErrorPage") : null
                probe.report("onlinetab stuck step=" + probe.step + " tab=" + !!probe.tab
                             + " map=" + (p ? p.currentMapId : "none")
                             + " page=" + (page ? page.visible + "," + page.message : "none"))
                return
            }
            if (probe.step === 0) {
                var app = ProbeItems.findInWindow(probe, "launcherApp_E-Map view")
                if (!ProbeItems.reportSteady(probe, "onlinetab launcher", app))
                    return
                probe.step = 1
                left = 250
            } else if (probe.step === 1) {
                probe.tab = ProbeItems.findView(ProbeItems.windowRoot(probe), "emapView",
                                                function (v) { return v.panelLoader !== undefined })
                var cell = probe.tab ? ProbeItems.findView(probe.tab.grid, "mapCell_/Online Map",
                                                           function (c) { return c.width > 0 }) : null
                if (!ProbeItems.reportSteady(probe, "onlinetab map", cell, 20, 20))
                    return
                probe.step = 2
                left = 250
            } else if (probe.step === 2) {
                var error = ProbeItems.find(probe.tab, "googleMapErrorPage")
                var view = ProbeItems.find(probe.tab, "googleMapWebView")
                if (!ProbeItems.shown(error) && ProbeItems.shown(view) && !view.loading) {
                    view.runJavaScript("typeof __mapsStub === 'undefined' || !__mapsStub.maps.length ? null"
                                       + " : [__mapsStub.key, __mapsStub.address]", function (r) {
                        if (!r || probe.step !== 2)
                            return
                        probe.step = 3
                        ticker.stop()
                        probe.report("onlinetab loaded key=" + r[0] + " address=" + r[1] + " | page="
                                     + ProbeItems.screenPoint(view, 20, Math.round(view.height * 3 / 4)))
                    })
                    return
                }
                if (!ProbeItems.shown(error) || ProbeItems.inMotion(error))
                    return
                if (++settled < 5)
                    return
                probe.report("onlinetab failed title=" + ProbeItems.find(error, "errorPageTitle").text
                             + " | message=" + ProbeItems.find(error, "errorPageMessage").text
                             + " | button=" + ProbeItems.find(error, "errorPageConfigButton").visible
                             + " | page=" + ProbeItems.screenPoint(error, 12, 12))
                probe.step = 3
                stop()
            }
        }
    }
}
