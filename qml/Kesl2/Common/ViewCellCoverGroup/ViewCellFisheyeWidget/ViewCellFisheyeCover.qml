import QtQuick 2.15
import KExtension.ShaderEffect 1.0 as KorvQuick
import "../../../KorvQuick/KvViewCell"
import "../../ViewCell/EffectCovers"
import "../../ViewCell/EffectCovers/CoverMouse.js" as CoverMouse
import "FisheyeData.js" as FisheyeData
import "FisheyeOutline.js" as Outline

// The fisheye display modes of a cell: a small layout of dewarp views over the picture (the whole
// circle, panoramas, rectilinear regions), each with its own pan, tilt and zoom, starting from the
// mode's values for the lens's mounting. The cover links the views of linked modes, animates the
// change between the circle and a panorama or a region, outlines the regions on the circle, pans
// automatically and keeps its layout record with the current values.
DewarpCover {
    id: root

    property var fisheyeInfo
    property bool isFisheye: true
    readonly property int mountType: FisheyeData.mountOf(fisheyeInfo)
    readonly property alias autoPan: autoPan
    readonly property alias transition: transition
    // Where an overlay goes: the undewarped picture, when the mode shows it.
    readonly property Item textureItem: core.circle >= 0 && core.circle < views.count && views.itemAt(core.circle)
                                        ? views.itemAt(core.circle).view : null

    modeName: core.name
    cellRect: core.cellRect
    wholeIndex: core.circle
    outlined: core.name === "1O3R" || core.name === "1O8R"
    layoutInfo: core.info()
    namePrefix: "fisheye"
    wholeMouseName: "fisheyeCircleMouse"
    logName: "Fisheye cover"
    viewComponent: dewarpView

    function setLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked) {
        if (!FisheyeData.layout(name)) {
            root.log("unknown display mode " + JSON.stringify(name))
            return
        }
        var from = core.name
        autoPan.stop()
        transition.stop()
        var values = core.startOf(name)
        if (!root.isSnapshot && from !== name) {
            var first = from === "1O" ? { pan: values.pan[0], tilt: values.tilt[0], zoom: values.zoom[0] }
                                      : core.valuesAt(0)
            if (transition.start(from, name, root.mountType === FisheyeData.mountType.wall, first)) {
                // The goal's views show the transition; the circle waits for its end.
                if (name !== "1O")
                    core.apply(name, values, true)
                return
            }
        }
        core.apply(name, values, false)
    }

    function getLayoutInfo() { return core.info() }

    // A record that cannot be restored whole restores the circle; nothing of it is applied.
    function setLayoutInfo(info) {
        var empty = info !== null && typeof info === "object" && !Array.isArray(info) && Object.keys(info).length === 0
        var problem = empty ? "" : FisheyeData.recordProblem(info)
        autoPan.stop()
        transition.stop()
        if (empty || problem !== "") {
            if (problem !== "")
                root.log("layout record not restored, showing the original circle: " + problem)
            setDefaultInfo()
            return
        }
        var start = core.startOf(info.layoutName)
        var pick = function (list, fallback) { return Array.isArray(list) && list.length > 0 ? list.slice() : fallback }
        core.apply(info.layoutName, { pan: pick(info.panLocList, start.pan), tilt: pick(info.tiltLocList, start.tilt),
                                      zoom: pick(info.zoomValueList, start.zoom) }, false)
    }

    function setDefaultInfo() {
        autoPan.stop()
        transition.stop()
        core.apply("1O", { pan: [], tilt: [], zoom: [] }, false)
    }

    function toggleAutoPan() { autoPan.toggle(core.name, root.focused, core.circle) }
    function setAutoPanSpeed(speed) { autoPan.setSpeed(speed) }

    // The panoramic-PTZ parameters of an area of the first view; {} without a view.
    function getPPTZParameter(rect) {
        var cell = views.count > 0 ? views.itemAt(0) : null
        return cell ? cell.view.getPPTZParameter(rect) : ({})
    }

    function panOf(i) { return root.view(i) ? root.view(i).pan : 0 }
    // Pans one view; linked partners follow.
    function panCell(i, pan) {
        var v = root.view(i)
        if (!v)
            return
        v.pan = pan
        core.store(i)
        core.follow(i)
    }

    onFisheyeInfoChanged: {
        if (FisheyeData.mountOf(fisheyeInfo) === FisheyeData.mountType.wall && FisheyeData.notForWall.indexOf(core.name) >= 0) {
            setLayoutScheme("1O")
            return
        }
        Qt.callLater(core.applyAll)
    }
    // A still picture shows the panorama at zoom 1, a region at zoom 2 or more, and no transitions.
    onIsSnapshotChanged: core.applyAll()
    // A mode change stops auto pan.
    onLayoutNameChanged: autoPan.stop()

    QtObject {
        id: core

        property string name: "1O"
        property var cellRect: [[0, 0, 1, 1]]
        property int circle: 0
        property bool panorama: false
        property bool linked: false
        property var pans: []
        property var tilts: []
        property var zooms: []

        function defaults(cells) {
            var out = { pan: [], tilt: [], zoom: [] }
            for (var i = 0; i < cells; ++i) {
                out.pan.push(0)
                out.tilt.push(0)
                out.zoom.push(1)
            }
            return out
        }

        function startOf(name) {
            return FisheyeData.startValues(name, root.mountType)
                    || defaults(FisheyeData.layout(name).cellRect.length)
        }

        function valuesAt(i) {
            return { pan: at(pans, i, 0), tilt: at(tilts, i, 0), zoom: at(zooms, i, 1) }
        }

        function at(list, i, fallback) { return CoverMouse.at(list, i, fallback) }

        // Lists first: views made for the new cell count read them as they come.
        function apply(name, values, inTransition) {
            var l = FisheyeData.layout(name)
            var start = defaults(l.cellRect.length)
            pans = values.pan.length ? values.pan.slice() : start.pan
            tilts = values.tilt.length ? values.tilt.slice() : start.tilt
            zooms = values.zoom.length ? values.zoom.slice() : start.zoom
            core.name = name
            circle = l.circle
            panorama = l.panorama
            linked = l.linked
            cellRect = l.cellRect
            if (root.focused >= l.cellRect.length)
                root.focused = 0
            root.clearPointer()
            if (!inTransition)
                applyAll()
        }

        function applyAll() {
            for (var i = 0; i < views.count; ++i)
                applyTo(i)
        }

        function applyTo(i) {
            var v = root.view(i)
            if (!v || transition.running)
                return
            var value = valuesAt(i)
            var zoom = value.zoom
            if (root.isSnapshot && name === "1P")
                zoom = 1
            else if (root.isSnapshot && name === "1R")
                zoom = Math.max(2, zoom)
            v.pan = value.pan
            v.tilt = value.tilt
            v.zoom = zoom
        }

        // A view's values, as the user, a partner or auto pan left them, go into the record.
        function store(i) {
            var v = root.view(i)
            if (!v)
                return
            var next = CoverMouse.withView({ pan: pans, tilt: tilts, zoom: zooms }, i, v)
            if (!next)
                return
            pans = next.pan
            tilts = next.tilt
            zooms = next.zoom
        }

        function follow(i) {
            if (!linked)
                return
            var next = FisheyeData.linkedPans(name, root.mountType, i, root.view(i).pan)
            for (var k = 0; k < next.length; ++k) {
                var v = root.view(next[k][0])
                if (v) {
                    v.pan = next[k][1]
                    store(next[k][0])
                }
            }
        }

        function info() {
            return { isLinked: linked, isPanorama: panorama, layoutName: name, originalIdx: circle,
                     panLocList: pans.slice(), scheme: { cellnumber: cellRect.length, cellRect: JSON.parse(JSON.stringify(cellRect)) },
                     tiltLocList: tilts.slice(), zoomValueList: zooms.slice() }
        }
    }

    FisheyeTransition {
        id: transition
        objectName: "fisheyeTransition"
        onPanChanged: if (running) root.view(0).pan = pan
        onTiltChanged: if (running) root.view(0).tilt = tilt
        // The mesh takes no zoom at or below 0: the start of the way out of the circle shows widest.
        onZoomChanged: if (running) root.view(0).zoom = Math.max(0.5, zoom)
        onFinished: {
            if (name === "1O")
                core.apply("1O", { pan: [], tilt: [], zoom: [] }, false)
            else
                core.applyAll()
        }
    }

    AutoPanLogic {
        id: autoPan
        objectName: "fisheyeAutoPan"
        cover: root
        wall: root.mountType === FisheyeData.mountType.wall
    }

    // The outlines of the region views on the circle cell, in its pixels.
    function outlines(cellW, cellH) {
        var out = []
        var res = { w: root.resolution.width, h: root.resolution.height }
        for (var i = 0; i < views.count; ++i) {
            var v = root.view(i)
            if (i === core.circle || !v)
                continue
            var lens = { cx: v.centerX * res.w, cy: v.centerY * res.h, r: v.radius * res.h }
            out.push({ index: i, points: Outline.outlineInCell(v.dewarpRegion, lens, res, cellW, cellH) })
        }
        return out
    }

    function moveCentre(i, x, y, cellW, cellH) {
        var v = root.view(i)
        if (!v)
            return
        var res = { w: root.resolution.width, h: root.resolution.height }
        var lens = { cx: v.centerX * res.w, cy: v.centerY * res.h, r: v.radius * res.h }
        if (!(lens.r > 0))
            return
        var to = Outline.panTiltAt(x / Math.max(1, cellW - 1), y / Math.max(1, cellH - 1), lens, res, root.mountType)
        v.pan = to.pan
        v.tilt = to.tilt
        core.store(i)
    }

    function viewMade(i) { core.applyTo(i) }
    function zoomed(i) { core.store(i) }

    Component {
        id: dewarpView
        FisheyeDewarp {
            id: view
            property int cellIndex: -1
            property Item cell: null
            objectName: "fisheyeView_" + cellIndex
            // Each half of the dual panorama shows one half of the 360 degrees.
            width: core.name === "2P" ? cell.width * 2 : cell.width
            height: cell.height
            srcItem: root.shaderEffectSource ? root.shaderEffectSource : root.srcItem
            hideSource: true
            enabled: !cell.isWhole
            dewarpType: FisheyeData.dewarpType(core.name, KorvQuick.FisheyeDewarpMesh)
            isLinked: core.linked
            resolution: root.resolution
            fisheyeInfo: root.fisheyeInfo
            enableTransition: cellIndex === 0 && transition.running
            transitionType: transition.type

            onMousePressed: root.press(cellIndex, view, mouse)
            onMousePositionChanged: {
                if (mouse.buttons & Qt.LeftButton) {
                    core.store(cellIndex)
                    CoverMouse.moved(root, view, mouse)
                }
                root.moved(view, mouse)
            }
            onMouseReleased: root.release(view, mouse)
            onWheeled: core.store(cellIndex)
            onTriggerLinkedPan: core.follow(cellIndex)
            onDewarpRegionChanged: if (root.outlined) root.regionRevision++
        }
    }
}
