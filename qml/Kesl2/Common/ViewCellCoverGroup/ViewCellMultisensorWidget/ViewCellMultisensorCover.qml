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
Item {
    id: root

    readonly property string layoutName: core.name
    property size resolution: Qt.size(0, 0)
    readonly property var layoutInfo: core.info()
    property var multisensorInfo
    property var deviceAngleInfo
    property Item srcItem: null
    property real rightMarginOfBtn: 0
    property bool isMultisensor: true
    property bool isSnapshot: false
    // The picture to unwarp when it is not the video item itself.
    property Item shaderEffectSource: null
    readonly property int focusedIndex: core.focused

    signal cellPressed(var mouse)
    signal cellReleased(var mouse)
    signal cellMosPosChanged(real x, real y)
    signal requireSelectedCell()
    signal setDragNDropCellInfo(int x, int y)
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)
    signal destroyDragNDropCellItem()

    // The scheme's cells and panorama are the mode's own: a name the modes do not know changes nothing.
    function setLayoutScheme(name, cellNum, cellRect, panoramaIdx) {
        if (!MultisensorData.layout(name)) {
            core.log("unknown display mode " + JSON.stringify(name))
            return
        }
        core.apply(name, MultisensorData.startValues(name))
    }

    function getLayoutInfo() { return core.info() }

    // An empty record, or one that cannot be restored whole, restores the panorama.
    function setLayoutInfo(info) {
        var empty = info !== null && typeof info === "object" && !Array.isArray(info) && Object.keys(info).length === 0
        var problem = empty ? "" : FisheyeData.recordProblem(info, MultisensorData.layout)
        if (empty || problem !== "") {
            if (problem !== "")
                core.log("layout record not restored, showing the panorama: " + problem)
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
        property int focused: 0
        // As on a fisheye circle: the region view under the pointer, the outline under it on the
        // panorama, the region whose outline alone shows a moment after a wheel step, the region
        // dragged on the panorama.
        property int hoveredView: -1
        property int hoveredOutline: -1
        property int wheelOnly: -1
        property int dragged: -1
        property int regionRevision: 0
        // While the record's values go onto a view: its changes are not the user's.
        property bool applying: false
        readonly property bool outlined: MultisensorData.outlined(name)

        function log(text) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "Multisensor cover", text)
        }

        function view(i) {
            var cell = i >= 0 && i < views.count ? views.itemAt(i) : null
            return cell ? cell.view : null
        }

        // Lists first: views made for the new cell count read them as they come.
        function apply(name, values) {
            var l = MultisensorData.layout(name)
            lists = { pan: values.pan.slice(), tilt: values.tilt.slice(), zoom: values.zoom.slice() }
            core.name = name
            panorama = l.panorama
            cellRect = l.cellRect
            if (focused >= l.cellRect.length)
                focused = 0
            hoveredView = -1
            hoveredOutline = -1
            wheelOnly = -1
            applyAll()
        }

        function applyAll() {
            for (var i = 0; i < views.count; ++i)
                applyTo(i)
        }

        // Only regions take the values; the panorama stays whole.
        function applyTo(i) {
            var v = view(i)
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
            var v = view(i)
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

        function press(i, item, mouse) {
            focused = i
            CoverMouse.pressed(root, item, mouse)
            root.cellPressed(mouse)
        }

        function release(item, mouse) {
            CoverMouse.released(root)
            var under = CoverMouse.itemUnder(views, root, item, mouse)
            hoveredView = under !== panorama ? under : hoveredView
            root.cellReleased(mouse)
        }

        function moved(item, mouse) {
            var p = item.mapToItem(root, mouse.x, mouse.y)
            root.cellMosPosChanged(p.x, p.y)
        }

        // The regions' areas on the panorama cell, in its pixels: each region's edge, a few points
        // a side, where the panorama shows the same directions.
        function outlines(cellW, cellH) {
            var out = []
            var whole = view(panorama)
            if (!whole)
                return out
            var edge = [[0, 0, 1, 0], [1, 0, 0, 1], [1, 1, -1, 0], [0, 1, 0, -1]]
            for (var i = 0; i < views.count; ++i) {
                var v = view(i)
                if (i === panorama || !v)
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
            var v = view(i), whole = view(panorama)
            if (!v || !whole)
                return
            var d = whole.directionAt(x / Math.max(1, cellW), y / Math.max(1, cellH))
            v.pan = d.pan
            v.tilt = d.tilt
            store(i)
        }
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
            objectName: "multisensorCell_" + index
            readonly property var rect: core.cellRect[index] || [0, 0, 1, 1]
            readonly property bool isPanorama: index === core.panorama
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

            MultisensorShaderEffect {
                id: view
                objectName: "multisensorView_" + index
                srcItem: root.shaderEffectSource ? root.shaderEffectSource : root.srcItem
                hideSource: true
                enabled: !cell.isPanorama
                dewarpType: cell.isPanorama ? KorvQuick.MultisensorShaderEffect.DewarpUnwarpPanorama
                                            : KorvQuick.MultisensorShaderEffect.DewarpRectilinear
                resolution: root.resolution
                multisensorInfo: root.multisensorInfo
                deviceAngleInfo: root.deviceAngleInfo

                onMousePressed: core.press(index, view, mouse)
                onMousePositionChanged: {
                    if (mouse.buttons & Qt.LeftButton)
                        CoverMouse.moved(root, view, mouse)
                    core.moved(view, mouse)
                }
                onMouseReleased: core.release(view, mouse)
                // Wheel and drag steer the region: its record follows, and so does its outline.
                onPanChanged: cell.changed()
                onTiltChanged: cell.changed()
                onZoomChanged: cell.changed()
            }

            function changed() {
                core.store(index)
                if (core.outlined)
                    core.regionRevision++
            }

            Component.onCompleted: {
                core.applyTo(index)
                core.regionRevision++
            }

            // The region view under the pointer (a handler: the view's own mouse keeps its hover).
            HoverHandler {
                onHoveredChanged: {
                    if (hovered && !cell.isPanorama)
                        core.hoveredView = index
                    else if (!hovered && core.hoveredView === index)
                        core.hoveredView = -1
                }
            }

            // The panorama: the regions' outlines, dragged and zoomed from here.
            MouseArea {
                id: panoramaMouse
                objectName: "multisensorPanoramaMouse"
                anchors.fill: parent
                enabled: cell.isPanorama
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton
                readonly property var list: core.regionRevision >= 0 && core.outlined ? core.outlines(width, height) : []
                onPressed: {
                    core.dragged = CoverMouse.outlineAt(list, mouse.x, mouse.y)
                    core.press(index, panoramaMouse, mouse)
                }
                onPositionChanged: {
                    if (pressed && core.dragged >= 0)
                        core.moveCentre(core.dragged, mouse.x, mouse.y, width, height)
                    else if (pressed)
                        CoverMouse.moved(root, panoramaMouse, mouse)
                    else
                        core.hoveredOutline = CoverMouse.outlineAt(list, mouse.x, mouse.y)
                    core.hoveredView = -1
                    core.moved(panoramaMouse, mouse)
                }
                onReleased: {
                    core.dragged = -1
                    core.release(panoramaMouse, mouse)
                    core.hoveredOutline = CoverMouse.outlineAt(list, mouse.x, mouse.y)
                }
                onEntered: core.hoveredView = -1
                onExited: core.hoveredOutline = -1
                onWheel: {
                    var i = CoverMouse.outlineAt(list, wheel.x, wheel.y)
                    var v = core.view(i)
                    if (!v || wheel.angleDelta.y === 0)
                        return
                    v.zoom = wheel.angleDelta.y > 0 ? v.zoom * 1.05 : v.zoom / 1.05
                    core.wheelOnly = i
                    wheelOutline.restart()
                }
            }

            Canvas {
                objectName: "multisensorOutlines"
                anchors.fill: parent
                visible: cell.isPanorama && core.outlined
                readonly property var watched: [core.hoveredView, core.hoveredOutline, core.wheelOnly, core.name,
                                                 panoramaMouse.list, width, height]
                onWatchedChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    if (!visible)
                        return
                    var state = { wheelOnly: core.wheelOnly, hoveredView: core.hoveredView, whole: core.panorama }
                    CoverMouse.paintOutlines(ctx, panoramaMouse.list,
                                             function (i) { return CoverMouse.outlineShown(i, state) },
                                             function (i) {
                                                 return i === core.hoveredView || i === core.hoveredOutline
                                                         || i === core.wheelOnly
                                             })
                }
            }

            // The focused view of a layout of several.
            ViewFocusFrame {
                objectName: "multisensorFocusFrame_" + index
                visible: core.cellRect.length > 1 && core.focused === index
            }
        }
    }
}
