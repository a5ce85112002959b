import QtQuick 2.15
import "qrc:/Kesl2/Common/EMap"
import "qrc:/Kesl2/Common/GoogleMap"

// The online map as the program runs it, made in the program's engine by the remote-control test
// plug-in: it asks the site's e-map plug-in for the map provider's key, loads the page with it from
// the stand-in maps script the test serves (its address replaces the placeholder below when the
// test writes this document), puts one marker on and reports what the page holds.
Item {
    id: probe
    signal report(string line)
    width: 800
    height: 600

    GoogleMap {
        id: map
        anchors.fill: parent
        scriptAddress: "@MAPS_SCRIPT_ADDRESS@"
        onWebEngineViewReady: {
            addMarker("C_1", "Lobby", 0.01, 0.02, "qrc:/Kesl2/KorvQuick/KvCheckBox/img/icon_global_checked.svg",
                      "#ff0000", true)
            reader.start()
        }
    }
    Timer {
        id: reader
        interval: 200
        onTriggered: map.webView.runJavaScript(
            "[__mapsStub.key, Object.keys(markerControl.markers).join(','), "
            + "markerControl.marker('C_1') ? markerControl.marker('C_1').getLabel().text : '']",
            function (r) { probe.report("onlinemap ready key=" + r[0] + " markers=" + r[1] + " label=" + r[2]) })
    }
    Connections {
        target: EMapPluginInterface
        function onGetGoogleAPIKeyResp(key) {
            probe.report("onlinemap key answered")
            map.mapKey = key
            map.loadWebEnginView()
        }
    }
    Timer {
        running: true
        interval: 0
        onTriggered: EMapPluginInterface.getGoogleAPIKey()
    }
}
