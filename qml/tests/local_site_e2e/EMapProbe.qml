import QtQuick 2.15
import "qrc:/Kesl2/Common/EMap"
import "qrc:/Kesl2/Common/EMap/MapTree.js" as MapTree

// The map browser as the program runs it, made in the program's engine by the remote-control test
// plug-in: it asks the site's e-map plug-in for the tree, then reports the maps and areas it shows
// at the top, and the maps of one area of the tree it was handed.
Item {
    id: probe
    signal report(string line)
    width: 1200
    height: 600

    EMapGridView { id: grid; anchors.fill: parent }

    function namesIn(areaId) {
        var m = grid.model, names = []
        var root = areaId === "" ? m.index(-1, -1) : MapTree.indexOf(m, areaId)
        for (var row = 0; root !== null && row < m.rowCount(root); ++row)
            names.push(m.data(m.index(row, 0, root), EMapModelItemRoles.nameRole))
        return names.join(",")
    }

    Connections {
        target: EMapPluginInterface
        function onMapModelChanged() { opener.start() }
    }
    // on a later turn: the browser takes the model first
    Timer {
        id: opener
        interval: 0
        onTriggered: {
            probe.report("emap top count=" + grid.modelCount + " empty=" + grid.isModelEmpty + " maps=" + probe.namesIn(""))
            probe.report("emap area /Campus maps=" + probe.namesIn("/Campus"))
        }
    }
    Timer {
        running: true
        interval: 0
        onTriggered: EMapPluginInterface.requestMapTopology()
    }
}
