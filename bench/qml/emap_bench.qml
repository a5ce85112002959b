import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/Kesl2/Common/EMap"
import "qrc:/Kesl2/Common/EMap/EMapLibrary.js" as EMapLibrary

// Two windows over the same 4000 x 3000 picture and the same 1,000 anchors (600 cameras with fields
// of view, 300 inputs and outputs, 100 links): the map canvas fed the items document by the
// bench's e-map plug-in (`benchPlugin`), and the floor, plain Images of the same icons made by a
// Repeater over a ListModel and placed by the same foot-on-anchor arithmetic.
QtObject {
    id: bench
    readonly property string mapId: "/Bench"
    readonly property int pictureWidth: 4000
    readonly property int pictureHeight: 3000
    readonly property alias canvas: canvasView
    readonly property alias floorPicture: floorPic
    readonly property alias floorView: floorFlick
    property int itemsMade: 0

    property Window canvasWindow: Window {
        width: 1600
        height: 900
        visible: true
        WidgetMap { id: canvasView; anchors.fill: parent }
    }

    property Window floorWindow: Window {
        width: 1600
        height: 900
        visible: true
        Flickable {
            id: floorFlick
            anchors.fill: parent
            contentWidth: floorPic.width * floorPic.scale
            contentHeight: floorPic.height * floorPic.scale
            Image {
                id: floorPic
                transformOrigin: Item.TopLeft
                source: "image://emap/" + bench.mapId
            }
            Repeater {
                id: floorItems
                delegate: Image {
                    width: 32
                    height: 32
                    source: model.icon
                    x: model.ax * floorPic.scale - width / 2
                    y: model.ay * floorPic.scale - height
                }
            }
        }
    }

    property ListModel floorModel: ListModel {}

    // The document: cameras of every type (half sectors, half circles), inputs and outputs of those
    // cameras, links to other maps, spread over the picture.
    function makeDocument() {
        var items = []
        function at(i) { return { x: 40 + (i * 137) % (pictureWidth - 80), y: 60 + (i * 89) % (pictureHeight - 80) } }
        for (var i = 0; i < 1000; ++i) {
            var p = at(i), record
            if (i < 600)
                record = { widgetType: "CameraDragItem", originalX: p.x, originalY: p.y,
                           props: { cameraType: i % 11 + 1, nodeID: "C_" + i, fov_type: i % 2 + 1, fov_distance: 60,
                                    fov_angle: 60, fov_rotation: i % 360 } }
            else if (i < 900)
                record = { widgetType: "DIDODragItem", originalX: p.x, originalY: p.y,
                           props: { sourceNodeId: "C_" + (i - 600), nodeID: "C_" + (i - 600) + "_" + (i % 2),
                                    didoIndex: 0, didoType: i % 2, iconShapeName: EMapLibrary.ioShapes[i % 7] } }
            else
                record = { widgetType: "RegionDragItem", originalX: p.x, originalY: p.y,
                           props: { mapID: "/Other " + i, mapName: "Other " + i } }
            items.push(record)
            floorModel.append({ ax: p.x, ay: p.y,
                                icon: i < 600 ? EMapLibrary.getCameraIcon(i % 11 + 1)
                                              : "qrc:/Kesl2/img/icon_emap_camera_map.svg" })
        }
        return JSON.stringify({ mapinfo: [{ scale: 1 }], itemlist: items })
    }

    function buildFloor() {
        floorItems.model = null
        floorItems.model = floorModel
        return floorItems.count
    }
}
