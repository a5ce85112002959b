import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick
import "../../../KorvQuick/KvViewCell"
import "../../../js/Layout.js" as Layout
import "CoverMouse.js" as CoverMouse

// Stands for the multi-sensor display modes of a cell until they are built: it draws a layout's
// cells from the tile's picture (the unwarped panorama at panoramaIdx, rectilinear views elsewhere)
// and keeps the layout's record.
Item {
    id: root

    property Item viewCell: null
    property string layoutName: ""
    property var scheme: Layout.getLayout_1x1()
    property int panoramaIdx: 0
    property var panLocList: []
    property var tiltLocList: []
    property var zoomValueList: []

    signal requireSelectedCell()
    signal setDragNDropCellInfo(int x, int y)
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)
    signal destroyDragNDropCellItem()

    function setLayoutScheme(name, cellNum, cellRect, panoramaIdx) {
        setLayoutInfo({ layoutName: name, scheme: { cellnumber: cellNum, cellRect: cellRect }, panoramaIdx: panoramaIdx })
    }

    function setLayoutInfo(info) {
        scheme = CoverMouse.scheme(info.scheme && info.scheme.cellnumber, info.scheme && info.scheme.cellRect,
                                   Layout.getLayout_1x1())
        layoutName = String(info.layoutName)
        panoramaIdx = typeof info.panoramaIdx === "number" ? info.panoramaIdx : 0
        panLocList = info.panLocList || []
        tiltLocList = info.tiltLocList || []
        zoomValueList = info.zoomValueList || []
        for (var i = 0; i < views.count; ++i)
            views.itemAt(i).restore()
    }

    function getLayoutInfo() {
        var pans = [], tilts = [], zooms = []
        for (var i = 0; i < views.count; ++i) {
            pans.push(views.itemAt(i).pan)
            tilts.push(views.itemAt(i).tilt)
            zooms.push(views.itemAt(i).zoom)
        }
        return { layoutName: layoutName, panoramaIdx: panoramaIdx, scheme: JSON.parse(JSON.stringify(scheme)),
                 panLocList: pans, tiltLocList: tilts, zoomValueList: zooms }
    }

    Repeater {
        id: views
        model: root.scheme.cellRect.length
        delegate: Item {
            id: cell
            readonly property var cellRect: root.scheme.cellRect[index] || [0, 0, 1, 1]
            property alias pan: view.pan
            property alias tilt: view.tilt
            property alias zoom: view.zoom
            x: cellRect[0] * root.width
            y: cellRect[1] * root.height
            width: cellRect[2] * root.width
            height: cellRect[3] * root.height

            function restore() {
                pan = CoverMouse.at(root.panLocList, index, 0)
                tilt = CoverMouse.at(root.tiltLocList, index, 0)
                zoom = CoverMouse.at(root.zoomValueList, index, 1)
            }

            MultisensorShaderEffect {
                id: view
                objectName: "multisensorView_" + index
                srcItem: root.viewCell ? root.viewCell.videoOutput : null
                hideSource: true
                dewarpType: index === root.panoramaIdx ? KorvQuick.MultisensorShaderEffect.DewarpUnwarpPanorama
                                                       : KorvQuick.MultisensorShaderEffect.DewarpRectilinear
                resolution: root.viewCell ? root.viewCell.resolution : Qt.size(0, 0)
                multisensorInfo: root.viewCell ? root.viewCell.multisensorInfo : undefined
                deviceAngleInfo: root.viewCell ? root.viewCell.deviceAngleInfo : undefined
                onMousePressed: CoverMouse.pressed(root, view, mouse)
                onMousePositionChanged: CoverMouse.moved(root, view, mouse)
                onMouseReleased: CoverMouse.released(root)
            }
        }
        onItemAdded: item.restore()
    }
}
