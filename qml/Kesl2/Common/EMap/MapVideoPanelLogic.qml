import QtQuick 2.15
import "."

// What a video window on a map keeps of its map: one cell filling the window, and the map's
// picture for the cell's return-to-map picture once the picture is there.
QtObject {
    id: logic

    property var cell: null
    property string mapId: ""
    readonly property var layout: ({ cellnumber: 1, cellRect: [[0, 0, 1, 1]] })
    property bool pictureReady: false

    function opened() {
        pictureReady = false
        if (mapId !== "")
            EMapPluginInterface.getMapImage(mapId)
    }
    function pictureArrived(receivedMapId, success) {
        if (receivedMapId !== mapId || mapId === "" || !success)
            return
        pictureReady = true
        if (cell) {
            cell.hasEmapBinding = true
            cell.bindingEmapSource = "image://emap/" + mapId
        }
    }
    onMapIdChanged: {
        pictureReady = false
        if (cell) {
            cell.hasEmapBinding = false
            cell.bindingEmapSource = ""
        }
    }

    property Connections _pictures: Connections {
        target: EMapPluginInterface
        function onReceivedImage(receivedMapId, success) { logic.pictureArrived(receivedMapId, success) }
    }
}
