import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick
import "../../../KorvQuick/KvViewCell"
import "../../../js/Layout.js" as Layout
import "CoverMouse.js" as CoverMouse

// Stands for the fisheye display modes of a cell until they are built: it draws a layout's cells
// from the tile's picture (the undewarped picture at originalIdx, a full-view panorama in the first
// other cell when isPanorama, rectilinear views elsewhere) and keeps the layout's record.
Item {
    id: root

    property Item viewCell: null
    property string layoutName: ""
    property var scheme: Layout.getLayout_1x1()
    property int originalIdx: -1
    property bool isPanorama: false
    property bool isLinked: false
    property var panLocList: []
    property var tiltLocList: []
    property var zoomValueList: []
    property bool autoPan: false
    property real autoPanSpeed: 1
    // Where the overlay goes: the undewarped picture, when the layout shows it.
    readonly property Item textureItem: originalIdx >= 0 && originalIdx < views.count ? views.itemAt(originalIdx) : null

    signal requireSelectedCell()
    signal setDragNDropCellInfo(int x, int y)
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)
    signal destroyDragNDropCellItem()

    function setLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked) {
        setLayoutInfo({ layoutName: name, scheme: { cellnumber: cellNum, cellRect: cellRect }, originalIdx: originalIdx,
                        isPanorama: isPanorama, isLinked: isLinked })
    }

    function setLayoutInfo(info) {
        scheme = CoverMouse.scheme(info.scheme && info.scheme.cellnumber, info.scheme && info.scheme.cellRect,
                                   Layout.getLayout_1x1())
        layoutName = String(info.layoutName)
        originalIdx = typeof info.originalIdx === "number" ? info.originalIdx : -1
        isPanorama = info.isPanorama === true
        isLinked = info.isLinked === true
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
        return { isLinked: isLinked, isPanorama: isPanorama, layoutName: layoutName, originalIdx: originalIdx,
                 panLocList: pans, scheme: JSON.parse(JSON.stringify(scheme)), tiltLocList: tilts, zoomValueList: zooms }
    }

    function dewarpTypeAt(i) {
        var firstOther = originalIdx === 0 ? 1 : 0
        return isPanorama && i === firstOther ? KorvQuick.FisheyeDewarpMesh.DewarpFullviewpanorama
                                              : KorvQuick.FisheyeDewarpMesh.DewarpRectilinear
    }

    function toggleAutoPan() { autoPan = !autoPan }
    function setAutoPanSpeed(speed) {
        if (typeof speed === "number" && isFinite(speed))
            autoPanSpeed = speed
    }

    // Asked of the first dewarped view.
    function getPPTZParameter(rect) {
        for (var i = 0; i < views.count; ++i) {
            if (i !== originalIdx)
                return views.itemAt(i).getPPTZParameter(rect)
        }
        return null
    }

    Repeater {
        id: views
        model: root.scheme.cellRect.length
        delegate: FisheyeDewarp {
            id: view
            objectName: "fisheyeView_" + index
            srcItem: root.viewCell ? root.viewCell.videoOutput : null
            hideSource: true
            enabled: index !== root.originalIdx
            dewarpType: root.dewarpTypeAt(index)
            isLinked: root.isLinked
            resolution: root.viewCell ? root.viewCell.resolution : Qt.size(0, 0)
            fisheyeInfo: root.viewCell ? root.viewCell.fisheyeInfo : undefined
            readonly property var cellRect: root.scheme.cellRect[index] || [0, 0, 1, 1]
            x: cellRect[0] * root.width
            y: cellRect[1] * root.height
            width: cellRect[2] * root.width
            height: cellRect[3] * root.height

            function restore() {
                pan = CoverMouse.at(root.panLocList, index, 0)
                tilt = CoverMouse.at(root.tiltLocList, index, 45)
                zoom = CoverMouse.at(root.zoomValueList, index, 1)
            }

            onMousePressed: CoverMouse.pressed(root, view, mouse)
            onMousePositionChanged: CoverMouse.moved(root, view, mouse)
            onMouseReleased: CoverMouse.released(root)
            // Linked views turn together.
            onTriggerLinkedPan: {
                for (var i = 0; i < views.count; ++i) {
                    if (i !== index && i !== root.originalIdx)
                        views.itemAt(i).pan = view.pan
                }
            }
        }
        onItemAdded: item.restore()
    }

    Timer {
        interval: 100
        repeat: true
        running: root.autoPan
        onTriggered: {
            for (var i = 0; i < views.count; ++i) {
                if (i !== root.originalIdx)
                    views.itemAt(i).pan += root.autoPanSpeed
            }
        }
    }
}
