import QtQuick 2.15
import "."

// A map cell of the browser: the map's picture, asked once of the plug-in, over its name.
MapCellFrame {
    id: item

    property string pictureSource: ""

    objectName: "mapItem"

    onCellChanged: if (cell && cell.mapId !== "") EMapPluginInterface.getMapImage(cell.mapId)

    Connections {
        target: EMapPluginInterface
        function onReceivedImage(receivedMapId, success) {
            if (item.cell && receivedMapId === item.cell.mapId)
                item.pictureSource = success ? "image://emap/" + receivedMapId : ""
        }
    }

    Image {
        objectName: "mapPicture"
        x: 6
        y: 6
        width: parent.width - 12
        height: item.contentHeight
        fillMode: Image.PreserveAspectFit
        source: item.pictureSource
        sourceSize.width: 480
    }
    Image {
        objectName: "mapPictureMissing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6 + (item.contentHeight - height) / 2
        visible: item.pictureSource === ""
        width: 48
        height: 48
        source: "../../img/icon_emap_map_missing.svg"
    }
}
