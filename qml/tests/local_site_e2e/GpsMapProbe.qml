import QtQuick 2.15
import "qrc:/Kesl2/Common/GoogleMap"
import "ProbeItems.js" as ProbeItems

// The GPS map as the program runs it, made in the program's engine by the remote-control test
// plug-in over the stand-in maps script the test serves (its address replaces the placeholder below
// when the test writes this document). The site's two receivers are put on the display list, as
// the GPS list does; the map asks the site's e-map plug-in for the key and the site's GPS manager
// for the receivers and their last positions. Once both markers show, the probe reports them and
// where the second receiver's row of the GPS list is in the window, for the test's click; after the
// click, which marker is focused and which row has the focus border.
Item {
    id: probe
    signal report(string line)
    width: 800
    height: 600

    // 0 the markers, 1 the row, 2 reported
    property int step: 0
    // what the last turn saw of the point to click next
    property string lastPoint: ""


    CustomizeGoogleMap {
        id: map
        anchors.fill: parent
        scriptAddress: "@MAPS_SCRIPT_ADDRESS@"
        signalCheckInterval: 600000
        // the click is reported before the map moves its focus
        onGpsMarkerClicked: {
            var key = markerKey
            Qt.callLater(function () {
                var row = ProbeItems.find(map.listPanel.item, "gpsRow_" + key)
                probe.report("gpsmap clicked key=" + key + " focus=" + map.focusMarkerKey + " border="
                             + (row ? row.border.width : -1))
            })
        }
    }

    Component.onCompleted: ClientSettingsPlugin.gpsDisplayList = ["GPS_1", "GPS_2"]

    Timer {
        running: true
        interval: 250
        repeat: true
        property int left: 360
        onTriggered: {
            if (--left < 0) {
                stop()
                probe.report("gpsmap stuck step=" + probe.step + " key=" + map.mapKey + " entries="
                             + map.markerManager.getAllMarkerKeys().join(","))
                return
            }
            if (probe.step === 1) {
                var row = ProbeItems.find(map.listPanel.item, "gpsRow_GPS_2")
                if (ProbeItems.reportSteady(probe, "gpsmap row", row, 60)) {
                    probe.step = 2
                    stop()
                }
                return
            }
            if (probe.step !== 0 || !map.webViewLoaded || !map.webView)
                return
            map.webView.runJavaScript(
                "(function () { if (typeof markerControl === 'undefined') return null;"
                + " var keys = Object.keys(markerControl.markers).sort();"
                + " if (keys.join(',') !== 'GPS_1,GPS_2') return null;"
                + " var m = keys.map(function (k) { return markerControl.marker(k) });"
                + " if (!m.every(function (x) { return x.getVisible() })) return null;"
                + " return [__mapsStub.key, keys.join(','), m.map(function (x) { return x.getLabel().text }).join(','),"
                + " m.map(function (x) { return x.getPosition().lat() }).join(',')] })()",
                function (r) {
                    var row = ProbeItems.find(map.listPanel.item, "gpsRow_GPS_2")
                    if (!r || probe.step !== 0 || !row || !row.visible)
                        return
                    probe.step = 1
                    probe.report("gpsmap ready key=" + r[0] + " markers=" + r[1] + " labels=" + r[2] + " lat=" + r[3]
                                 + " colours=" + ["GPS_1", "GPS_2"].map(function (k) {
                                     return map.markerManager.getColor(GPSSignalStatus.strong, k) }).join(",")
                                 + " focus=" + map.focusMarkerKey)
                })
        }
    }
}
