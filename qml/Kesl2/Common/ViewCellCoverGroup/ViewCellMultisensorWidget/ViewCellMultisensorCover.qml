import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick
import "../../../KorvQuick/KvViewCell"
import "../../ViewCell/EffectCovers"
import "../../ViewCell/EffectCovers/CoverMouse.js" as CoverMouse
import "../ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData
import "MultisensorData.js" as MultisensorData

// The multi-sensor display modes of a cell: the unwarped panorama, one rectilinear region, or the
// panorama over two or three regions, each region with its own pan, tilt and zoom. The regions are
// outlined on the panorama, where they are dragged and zoomed too; the layout record keeps the
// current values. The panorama itself is never steered.
DewarpCover {
    id: root

    property var multisensorInfo
    property var deviceAngleInfo
    property bool isMultisensor: true

    modeName: core.name
    cellRect: core.cellRect
    wholeIndex: core.panorama
    outlined: MultisensorData.outlined(core.name)
    layoutInfo: core.info()
    namePrefix: "multisensor"
    wholeMouseName: "multisensorPanoramaMouse"
    logName: "Multisensor cover"
    viewComponent: unwarpView

    // The scheme's cells and panorama are the mode's own: a name the modes do not know changes nothing.
    function setLayoutScheme(name, cellNum, cellRect, panoramaIdx) {
        if (!MultisensorData.layout(name)) {
            root.log("unknown display mode " + JSON.stringify(name))
            return
        }
        core.apply(name, MultisensorData.startValues(name))
    }

    // An empty record, or one that cannot be restored whole, restores the panorama.
    function setLayoutInfo(info) {
        var empty = info !== null && typeof info === "object" && !Array.isArray(info) && Object.keys(info).length === 0
        var problem = empty ? "" : FisheyeData.recordProblem(info, MultisensorData.layout)
        if (empty || problem !== "") {
            if (problem !== "")
                root.log("layout record not restored, showing the panorama: " + problem)
            setDefaultInfo()
            return
        }
        var start = MultisensorData.startValues(info.layoutName)
        var pick = function (list, fallback) { return Array.isArray(list) && list.length > 0 ? list.slice() : fallback }
        core.apply(info.layoutName, { pan: pick(info.panLocList, start.pan), tilt: pick(info.tiltLocList, start.tilt),
                                      zoom: pick(info.zoomValueList, start.zoom) })
    }

    function setDefaultInfo() { core.apply(MultisensorData.defaultMode, { pan: [], tilt: [], zoom: [] }) }

    onMultisensorInfoChanged: Qt.callLater(core.applyAll)
    onDeviceAngleInfoChanged: Qt.callLater(core.applyAll)

    QtObject {
        id: core

        property string name: MultisensorData.defaultMode
        property var cellRect: [[0, 0, 1, 1]]
        property int panorama: 0
        property var lists: ({ pan: [], tilt: [], zoom: [] })
        // While the record's values go onto a view: its changes are not the user's.
        property bool applying: false

        // Lists first: views made for the new cell count read them as they come.
        function apply(name, values) {
            var l = MultisensorData.layout(name)
            lists = { pan: values.pan.slice(), tilt: values.tilt.slice(), zoom: values.zoom.slice() }
            core.name = name
            panorama = l.panorama
            cellRect = l.cellRect
            if (root.focused >= l.cellRect.length)
                root.focused = 0
            root.clearPointer()
            applyAll()
        }

        function applyAll() {
            for (var i = 0; i < views.count; ++i)
                applyTo(i)
        }

        // Only regions take the values; the panorama stays whole.
        function applyTo(i) {
            var v = root.view(i)
            if (!v || i === panorama)
                return
            applying = true
            v.pan = CoverMouse.at(lists.pan, i, 0)
            v.tilt = CoverMouse.at(lists.tilt, i, 0)
            v.zoom = CoverMouse.at(lists.zoom, i, 1)
            applying = false
            // What the view kept of them (it keeps its limits) is the record's.
            store(i)
        }

        // A region's values, as the user left them, go into the record.
        function store(i) {
            var v = root.view(i)
            if (!v || applying || i === panorama || i >= cellRect.length)
                return
            var next = CoverMouse.withView(lists, i, v)
            if (next)
                lists = next
        }

        function info() {
            return { layoutName: name, panoramaIdx: panorama, panLocList: lists.pan.slice(),
                     scheme: { cellnumber: cellRect.length, cellRect: JSON.parse(JSON.stringify(cellRect)) },
                     tiltLocList: lists.tilt.slice(), zoomValueList: lists.zoom.slice() }
        }
    }

    // The regions' areas on the panorama cell, in its pixels: each region's edge, a few points a
    // side, where the panorama shows the same directions.
    function outlines(cellW, cellH) {
        var out = []
        var whole = root.view(core.panorama)
        if (!whole)
            return out
        var edge = [[0, 0, 1, 0], [1, 0, 0, 1], [1, 1, -1, 0], [0, 1, 0, -1]]
        for (var i = 0; i < views.count; ++i) {
            var v = root.view(i)
            if (i === core.panorama || !v)
                continue
            var points = []
            for (var e = 0; e < edge.length; ++e) {
                for (var k = 0; k < 6; ++k) {
                    var d = v.directionAt(edge[e][0] + edge[e][2] * k / 6, edge[e][1] + edge[e][3] * k / 6)
                    var p = whole.viewPointOf(d.pan, d.tilt)
                    points.push({ x: p.x * cellW, y: p.y * cellH })
                }
            }
            out.push({ index: i, points: points })
        }
        return out
    }

    // Turns a region to look at a point of the panorama cell.
    function moveCentre(i, x, y, cellW, cellH) {
        var v = root.view(i), whole = root.view(core.panorama)
        if (!v || !whole)
            return
        var d = whole.directionAt(x / Math.max(1, cellW), y / Math.max(1, cellH))
        v.pan = d.pan
        v.tilt = d.tilt
        core.store(i)
    }

    function viewMade(i) {
        core.applyTo(i)
        root.regionRevision++
    }

    Component {
        id: unwarpView
        MultisensorShaderEffect {
            id: view
            property int cellIndex: -1
            property Item cell: null
            objectName: "multisensorView_" + cellIndex
            width: cell.width
            height: cell.height
            srcItem: root.shaderEffectSource ? root.shaderEffectSource : root.srcItem
            hideSource: true
            enabled: !cell.isWhole
            dewarpType: cell.isWhole ? KorvQuick.MultisensorShaderEffect.DewarpUnwarpPanorama
                                     : KorvQuick.MultisensorShaderEffect.DewarpRectilinear
            resolution: root.resolution
            multisensorInfo: root.multisensorInfo
            deviceAngleInfo: root.deviceAngleInfo

            onMousePressed: root.press(cellIndex, view, mouse)
            onMousePositionChanged: {
                if (mouse.buttons & Qt.LeftButton)
                    CoverMouse.moved(root, view, mouse)
                root.moved(view, mouse)
            }
            onMouseReleased: root.release(view, mouse)
            // Wheel and drag steer the region: its record follows, and so does its outline.
            onPanChanged: changed()
            onTiltChanged: changed()
            onZoomChanged: changed()

            function changed() {
                core.store(cellIndex)
                if (root.outlined)
                    root.regionRevision++
            }
        }
    }
}
