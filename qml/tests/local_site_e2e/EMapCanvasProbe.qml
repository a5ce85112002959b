import QtQuick 2.15
import "qrc:/Kesl2/Common/EMap"

// The map canvas as the program runs it, made in the program's engine by the remote-control test
// plug-in and shown over the main panel: it opens the site's Overview map, then reports its
// picture and the items the signed-in user's logical tree lets it show, with their fields of view
// and the state of the camera's output.
Item {
    id: probe
    signal report(string line)
    width: 1200
    height: 700

    WidgetMap {
        id: canvas
        anchors.fill: parent
        onWidgetsReady: {
            probe.itemsReady = true
            probe.tell()
        }
        Connections {
            target: canvas.map
            function onHasSourceChanged() { probe.tell() }
        }
    }

    property bool told: false
    property bool itemsReady: false

    function tell() {
        if (told || !itemsReady || !canvas.map.hasSource)
            return
        told = true
        var ids = [], fovs = []
        for (var i = 0; i < canvas.widgetList.length; ++i) {
            var w = canvas.widgetList[i], props = w.widgetInfo.props
            ids.push(props.nodeID || props.mapID)
            if (w.flatItem)
                fovs.push((props.nodeID || props.mapID) + ":" + w.flatItem.fovType)
        }
        var output = canvas.getWidgetObjByID("C_1_DO_1")
        probe.report("emap canvas " + canvas.mapId + " picture=" + canvas.map.implicitWidth + "x" + canvas.map.implicitHeight
                     + " items=" + ids.join(",") + " fov=" + fovs.join(",")
                     + " output=" + (output ? output.caption + ":" + output.triggered : "none"))
    }

    // The canvas shows what the logical tree holds: open the map once the site's tree is there.
    Timer {
        running: canvas.mapId === ""
        repeat: true
        interval: 50
        onTriggered: {
            if (typeof TopologyMgtPlugin !== "undefined" && TopologyMgtPlugin.logicalTreeRetrieved
                    && TopologyMgtPlugin.topologyRetrieved)
                canvas.mapId = "/Overview"
        }
    }
}
