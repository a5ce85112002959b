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
Item {
    id: root

    readonly property string layoutName: core.name
    property size resolution: Qt.size(0, 0)
    readonly property var layoutInfo: core.info()
    property var fisheyeInfo
    property Item srcItem: null
    property real rightMarginOfBtn: 0
    property bool isFisheye: true
    // Draws a still picture: the panorama at zoom 1, a region at zoom 2 or more, no transitions.
    property bool isSnapshot: false
    // The picture to dewarp when it is not the video item itself.
    property Item shaderEffectSource: null
    readonly property int focusedIndex: core.focused
    readonly property int mountType: FisheyeData.mountOf(fisheyeInfo)
    readonly property alias autoPan: autoPan
    readonly property alias transition: transition
    // Where an overlay goes: the undewarped picture, when the mode shows it.
    readonly property Item textureItem: core.circle >= 0 && core.circle < views.count && views.itemAt(core.circle)
                                        ? views.itemAt(core.circle).view : null

    signal cellPressed(var mouse)
    signal cellReleased(var mouse)
    signal cellMosPosChanged(real x, real y)
    signal requireSelectedCell()
    signal setDragNDropCellInfo(int x, int y)
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)
    signal destroyDragNDropCellItem()

    function setLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked) {
        if (!FisheyeData.layout(name)) {
            core.log("unknown display mode " + JSON.stringify(name))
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
                core.log("layout record not restored, showing the original circle: " + problem)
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

    function toggleAutoPan() { autoPan.toggle(core.name, core.focused, core.circle) }
    function setAutoPanSpeed(speed) { autoPan.setSpeed(speed) }

    // The panoramic-PTZ parameters of an area of the first view; {} without a view.
    function getPPTZParameter(rect) {
        var cell = views.count > 0 ? views.itemAt(0) : null
        return cell ? cell.view.getPPTZParameter(rect) : ({})
    }

    function panOf(i) { return core.view(i) ? core.view(i).pan : 0 }
    // Pans one view; linked partners follow.
    function panCell(i, pan) {
        var v = core.view(i)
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
        property int focused: 0
        // The region view under the pointer, the region outline under it on the circle, the region
        // whose outline alone shows a moment after a wheel step, the region dragged on the circle.
        property int hoveredView: -1
        property int hoveredOutline: -1
        property int wheelOnly: -1
        property int dragged: -1
        property bool circleDragging: false
        // Counts the changes of the regions' dewarped areas: the outlines follow them.
        property int regionRevision: 0
        readonly property bool outlined: name === "1O3R" || name === "1O8R"

        function log(text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "Fisheye cover", text)
        }

        function view(i) {
            var cell = i >= 0 && i < views.count ? views.itemAt(i) : null
            return cell ? cell.view : null
        }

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
            if (focused >= l.cellRect.length)
                focused = 0
            hoveredView = -1
            hoveredOutline = -1
            wheelOnly = -1
            if (!inTransition)
                applyAll()
        }

        function applyAll() {
            for (var i = 0; i < views.count; ++i)
                applyTo(i)
        }

        function applyTo(i) {
            var v = view(i)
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
            var v = view(i)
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
            var next = FisheyeData.linkedPans(name, root.mountType, i, view(i).pan)
            for (var k = 0; k < next.length; ++k) {
                var v = view(next[k][0])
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

        function press(i, item, mouse) {
            focused = i
            CoverMouse.pressed(root, item, mouse)
            root.cellPressed(mouse)
        }

        function release(item, mouse) {
            CoverMouse.released(root)
            var under = CoverMouse.itemUnder(views, root, item, mouse)
            hoveredView = under !== circle ? under : hoveredView
            root.cellReleased(mouse)
        }

        // The outlines of the region views on the circle cell, in its pixels.
        function outlines(cellW, cellH) {
            var out = []
            var res = { w: root.resolution.width, h: root.resolution.height }
            for (var i = 0; i < views.count; ++i) {
                var v = view(i)
                if (i === circle || !v)
                    continue
                var lens = { cx: v.centerX * res.w, cy: v.centerY * res.h, r: v.radius * res.h }
                out.push({ index: i, points: Outline.outlineInCell(v.dewarpRegion, lens, res, cellW, cellH) })
            }
            return out
        }

        function outlineAt(x, y, cellW, cellH) { return CoverMouse.outlineAt(outlines(cellW, cellH), x, y) }

        function moveCentre(i, x, y, cellW, cellH) {
            var v = view(i)
            if (!v)
                return
            var res = { w: root.resolution.width, h: root.resolution.height }
            var lens = { cx: v.centerX * res.w, cy: v.centerY * res.h, r: v.radius * res.h }
            if (!(lens.r > 0))
                return
            var to = Outline.panTiltAt(x / Math.max(1, cellW - 1), y / Math.max(1, cellH - 1), lens, res, root.mountType)
            v.pan = to.pan
            v.tilt = to.tilt
            store(i)
        }
    }

    FisheyeTransition {
        id: transition
        objectName: "fisheyeTransition"
        onPanChanged: if (running) core.view(0).pan = pan
        onTiltChanged: if (running) core.view(0).tilt = tilt
        // The mesh takes no zoom at or below 0: the start of the way out of the circle shows widest.
        onZoomChanged: if (running) core.view(0).zoom = Math.max(0.5, zoom)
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

    Timer {
        id: wheelOutline
        interval: 100
        onTriggered: core.wheelOnly = -1
    }

    Repeater {
        id: views
        model: core.cellRect.length
        delegate: Item {
            id: cell
            objectName: "fisheyeCell_" + index
            readonly property var rect: core.cellRect[index] || [0, 0, 1, 1]
            readonly property bool isCircle: index === core.circle
            readonly property alias view: view
            x: rect[0] * root.width
            y: rect[1] * root.height
            width: rect[2] * root.width
            height: rect[3] * root.height
            clip: true

            Rectangle {
                anchors.fill: parent
                color: "black"
            }

            FisheyeDewarp {
                id: view
                objectName: "fisheyeView_" + index
                // Each half of the dual panorama shows one half of the 360 degrees.
                width: core.name === "2P" ? parent.width * 2 : parent.width
                height: parent.height
                srcItem: root.shaderEffectSource ? root.shaderEffectSource : root.srcItem
                hideSource: true
                enabled: !cell.isCircle
                dewarpType: FisheyeData.dewarpType(core.name, KorvQuick.FisheyeDewarpMesh)
                isLinked: core.linked
                resolution: root.resolution
                fisheyeInfo: root.fisheyeInfo
                enableTransition: index === 0 && transition.running
                transitionType: transition.type

                onMousePressed: core.press(index, view, mouse)
                onMousePositionChanged: {
                    if (mouse.buttons & Qt.LeftButton) {
                        core.store(index)
                        CoverMouse.moved(root, view, mouse)
                    }
                    var p = view.mapToItem(root, mouse.x, mouse.y)
                    root.cellMosPosChanged(p.x, p.y)
                }
                onMouseReleased: core.release(view, mouse)
                onWheeled: core.store(index)
                onTriggerLinkedPan: core.follow(index)
                onDewarpRegionChanged: if (core.outlined) core.regionRevision++
            }

            Component.onCompleted: core.applyTo(index)

            // The region view under the pointer (a handler: the view's own mouse keeps its hover).
            HoverHandler {
                onHoveredChanged: {
                    if (hovered && !cell.isCircle)
                        core.hoveredView = index
                    else if (!hovered && core.hoveredView === index)
                        core.hoveredView = -1
                }
            }

            // The circle: the regions' outlines, dragged and zoomed from here.
            MouseArea {
                id: circleMouse
                objectName: "fisheyeCircleMouse"
                anchors.fill: parent
                enabled: cell.isCircle
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton
                onPressed: {
                    core.dragged = core.outlined ? core.outlineAt(mouse.x, mouse.y, width, height) : -1
                    core.press(index, circleMouse, mouse)
                }
                onPositionChanged: {
                    if (pressed && core.dragged >= 0) {
                        core.circleDragging = true
                        core.moveCentre(core.dragged, mouse.x, mouse.y, width, height)
                    } else if (pressed) {
                        CoverMouse.moved(root, circleMouse, mouse)
                    } else if (core.outlined) {
                        core.hoveredOutline = core.outlineAt(mouse.x, mouse.y, width, height)
                    }
                    // On the circle no region view is under the pointer, whatever its leave said.
                    core.hoveredView = -1
                    var p = circleMouse.mapToItem(root, mouse.x, mouse.y)
                    root.cellMosPosChanged(p.x, p.y)
                }
                onReleased: {
                    core.dragged = -1
                    core.circleDragging = false
                    core.release(circleMouse, mouse)
                    if (core.outlined)
                        core.hoveredOutline = core.outlineAt(mouse.x, mouse.y, width, height)
                }
                onEntered: core.hoveredView = -1
                onExited: core.hoveredOutline = -1
                onWheel: {
                    var i = core.outlined ? core.outlineAt(wheel.x, wheel.y, width, height) : -1
                    var v = core.view(i)
                    if (!v || wheel.angleDelta.y === 0)
                        return
                    v.zoom = wheel.angleDelta.y > 0 ? v.zoom * 1.05 : v.zoom / 1.05
                    core.store(i)
                    core.wheelOnly = i
                    wheelOutline.restart()
                }
            }

            Canvas {
                id: outlineCanvas
                objectName: "fisheyeOutlines"
                anchors.fill: parent
                visible: cell.isCircle && core.outlined
                readonly property var watched: [core.hoveredView, core.hoveredOutline, core.wheelOnly, core.name,
                                                 core.circleDragging, core.regionRevision, width, height]
                onWatchedChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    if (!visible)
                        return
                    var state = { wheelOnly: core.wheelOnly, hoveredView: core.hoveredView, whole: core.circle }
                    CoverMouse.paintOutlines(ctx, core.outlines(width, height),
                                             function (i) { return CoverMouse.outlineShown(i, state) },
                                             function (i) {
                                                 return i === core.hoveredView || i === core.hoveredOutline
                                                         || i === core.wheelOnly
                                             })
                }
            }

            // The focused view of a layout of several.
            ViewFocusFrame {
                objectName: "fisheyeFocusFrame_" + index
                visible: core.cellRect.length > 1 && core.focused === index
            }
        }
    }
}
