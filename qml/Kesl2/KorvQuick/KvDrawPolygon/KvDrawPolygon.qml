import QtQuick 2.15
import "Polygon.js" as PolygonJS
import "../../js/Logger.js" as Logger

// A canvas on which the user draws polygons point by point over a picture or video, closes them
// (clicking the first point, a double click, or reaching maxPolygonPointNum), selects, moves,
// reshapes, undoes (Ctrl+Z) and deletes them (Delete/Escape over one, or its round button).
// The owner stores them as a flat point list relative to the canvas size they were drawn at:
//
//   getPolygonPointList() on 950 x 600 -> [{uid: "0", x: 100, y: 50, isFirst: true, isLast: false,
//                                          canvasW: 950, canvasH: 600}, ..., {..., isLast: true}]
//   restorePolygon(that list) on 475 x 300 draws the same polygons at half the coordinates.
//
// The owner sets the state: "" draws nothing, "showPolygons" all, "showOnlyHovered" the hovered one.
Canvas {
    id: root

    property var polygonList: []
    readonly property int selectedPolygonIndex: mosCtrl.selectedUid === "" ? -1 : parseInt(mosCtrl.selectedUid)
    property bool interactive: true
    property int maxPolygonNum: 5
    property real maxPolygonPointNum: Infinity
    property int minPolygonPointNum: 3
    property int lineWidth: 2
    property color normalBorderColor: "#ffffff"
    property color hoverBorderColor: "#35e57e"
    property size pointSize: Qt.size(10, 10)
    property bool enableSelect: false
    property int drawPolygonCnt: 0
    property int repaintInterval: 30
    property alias removeBtnHideInterval: removeButton.hideInterval
    readonly property real removeBtnDist: pointSize.width / 2 + 5 + removeButton.width / 2
    property alias mosCtrlCanvas: mosCtrl
    property alias hoverPolygonUid: mosCtrl.hoverUid

    signal clicked(variant mouse)
    signal dragging(variant mouse)
    signal doubleClicked(variant mouse)
    signal released(variant mouse)
    signal polygonSizeChanged(string polygonUid)
    signal polygonNumberChanged(int polygonNumber)
    signal polygonMoved()
    signal entered()
    signal exited()

    width: 950
    height: 600
    clip: true

    states: [
        State { name: "showPolygons" },
        State { name: "showOnlyHovered" }
    ]

    function undo() {
        if (!mosCtrl.drawing || mosCtrl.polygonUid === "")
            return
        var idx = core.indexesOf(mosCtrl.polygonUid, false)
        if (idx.length === 0)
            return
        var wasFirst = pointSet.getObj(idx[idx.length - 1]).isFirst
        core.destroyAt(idx[idx.length - 1])
        if (wasFirst) {
            core.removeHint()
            mosCtrl.drawing = false
            mosCtrl.polygonUid = ""
        }
        core.rebuild()
        requestPaint()
    }

    function clearAll() {
        core.removeHint()
        clearCanvas()
        mosCtrl.hoverUid = ""
        removeButton.hide()
        mosCtrl.drawing = false
        mosCtrl.polygonUid = ""
    }

    function clearCanvas() {
        while (pointSet.count > 0)
            core.destroyAt(pointSet.count - 1)
        polygonList = []
        requestPaint()
    }

    function clearIncompletePolygon() {
        if (mosCtrl.drawing && mosCtrl.polygonUid !== "")
            delPolygon(mosCtrl.polygonUid)
    }

    function restorePolygon(pointList) {
        clearCanvas()
        if (!Array.isArray(pointList)) {
            Logger.error("pointList is undefined !!!", "KvDrawPolygon")
        } else {
            var uid = ""
            pointList.forEach(function (e) {
                if (!core.validPoint(e))
                    return
                // a size that cannot scale (missing, zero) means the current one
                var w = e.canvasW > 0 ? e.canvasW : width
                var h = e.canvasH > 0 ? e.canvasH : height
                if (e.uid !== undefined && e.uid !== null && String(e.uid) !== "")
                    uid = String(e.uid)
                else if (e.isFirst || uid === "")
                    uid = core.newUid()
                core.createPoint(e.x * width / w, e.y * height / h,
                                 { polygonUid: uid, isFirst: e.isFirst === true, isLast: e.isLast === true })
            })
        }
        mosCtrl.drawing = false
        mosCtrl.polygonUid = ""
        core.rebuild()
        requestPaint()
    }

    function getPolygonPointList() {
        var list = []
        for (var i = 0; i < pointSet.count; ++i) {
            if (!pointSet.getObj(i).isHint)
                list.push(pointSet.get(i))
        }
        return list
    }

    function formatPolygonPointList(polygons) {
        var list = []
        ;(polygons || []).forEach(function (polygon, uid) {
            if (!polygon || polygon.length === 0)
                return
            polygon.forEach(function (p, i) {
                list.push({ uid: uid, x: p.x, y: p.y, isFirst: i === 0, isLast: i === polygon.length - 1,
                            canvasW: width, canvasH: height })
            })
        })
        return list
    }

    function getPolygonCnt() {
        return polygonList.length
    }

    function delPolygon(uid) {
        uid = String(uid)
        core.removeHint()
        // drawing ends: a polygon left half-drawn would linger unseen in the stored list
        var doomed = [uid]
        if (mosCtrl.drawing && mosCtrl.polygonUid !== "")
            doomed.push(mosCtrl.polygonUid)
        for (var i = pointSet.count - 1; i >= 0; --i) {
            if (doomed.indexOf(pointSet.getObj(i).polygonUid) >= 0)
                core.destroyAt(i)
        }
        mosCtrl.drawing = false
        mosCtrl.polygonUid = ""
        core.rebuild()
        removeButton.hide()
        mosCtrl.hoverUid = ""
        mosCtrl.selectedUid = "-1"
        polygonNumberChanged(polygonList.length)
        requestPaint()
    }

    // Called by the points.
    function pointPressed(p) {
        if (mosCtrl.drawing && mosCtrl.polygonUid !== "")
            return p.isFirst && p.polygonUid === mosCtrl.polygonUid
        mosCtrl.selectedUid = p.polygonUid
        return true
    }
    function pointClicked(p, mouse) {
        if (!(mosCtrl.drawing && p.isFirst && p.polygonUid === mosCtrl.polygonUid))
            return
        if (core.finish())
            clicked({ x: p.centerX, y: p.centerY, button: mouse.button, modifiers: mouse.modifiers })
    }
    function pointDoubleClicked(p, mouse) {
        if (mosCtrl.drawing && p.polygonUid === mosCtrl.polygonUid)
            core.finish()
        doubleClicked({ x: p.centerX, y: p.centerY, button: mouse.button, modifiers: mouse.modifiers })
    }
    function pointMoved() {
        if (interactive && !core.restoring)
            core.placeRemoveButton()
    }

    PointSet { id: pointSet; objectName: "polygonPointSet" }

    QtObject {
        id: core

        property bool restoring: false

        function validPoint(e) {
            var reason = ""
            if (e === undefined || e === null)
                reason = "pointList is undefined !!!"
            else if (e.length === 0)
                reason = "pointList has no item !!!"
            else
                ["x", "y", "isFirst", "isLast"].some(function (k) {
                    if (typeof e !== "object" || !(k in e))
                        reason = "pointList hasn't define '%1' property !!!".arg(k)
                    return reason !== ""
                })
            if (reason !== "")
                Logger.error(reason, "KvDrawPolygon")
            return reason === ""
        }

        function createPoint(cx, cy, props) {
            if (pointComponent.status !== Component.Ready) {
                Logger.error("Component is not ready !", "KvDrawPolygon")
                return null
            }
            var all = { x: cx - root.pointSize.width / 2, y: cy - root.pointSize.height / 2,
                        width: root.pointSize.width, height: root.pointSize.height,
                        canvasW: root.width, canvasH: root.height, hostID: mosCtrl, drawer: root }
            for (var k in props)
                all[k] = props[k]
            restoring = true
            var p = pointComponent.createObject(mosCtrl, all)
            restoring = false
            if (p !== null)
                pointSet.append(p)
            return p
        }

        function destroyAt(i) {
            var p = pointSet.remove(i)
            p.drawer = null
            p.destroy()
        }

        function hintIndex() {
            var n = pointSet.count
            return n > 0 && pointSet.getObj(n - 1).isHint ? n - 1 : -1
        }

        function removeHint() {
            var i = hintIndex()
            if (i >= 0)
                destroyAt(i)
        }

        // indexes of the points of a polygon, with or without the rubber-band point
        function indexesOf(uid, withHint) {
            var idx = []
            for (var i = 0; i < pointSet.count; ++i) {
                var p = pointSet.getObj(i)
                if (p.polygonUid === uid && (withHint || !p.isHint))
                    idx.push(i)
            }
            return idx
        }

        function newUid() {
            var used = {}
            for (var i = 0; i < pointSet.count; ++i)
                used[pointSet.getObj(i).polygonUid] = true
            var n = 0
            while (used[String(n)])
                ++n
            return String(n)
        }

        function rebuild() {
            var list = root.polygonList
            var n = 0
            var pts = []
            var firsts = 0
            for (var i = 0; i < pointSet.count; ++i) {
                var p = pointSet.getObj(i)
                if (p.isFirst) {
                    pts = []
                    ++firsts
                }
                pts.push({ x: p.centerX, y: p.centerY })
                var openEnd = i === pointSet.count - 1 && mosCtrl.drawing && mosCtrl.polygonUid === p.polygonUid
                if (p.isLast || openEnd) {
                    var poly = list[n] !== undefined ? list[n] : PolygonJS.create(p.polygonUid)
                    poly.uid = p.polygonUid
                    poly.pointList = pts
                    poly.finished = p.isLast
                    poly.lineWidth = root.lineWidth
                    poly.normalStrokeColor = root.normalBorderColor
                    poly.hoverStrokeColor = root.hoverBorderColor
                    poly.pressed = mosCtrl.pressUid === poly.uid
                    poly.hovered = mosCtrl.hoverUid === poly.uid
                    poly.selected = mosCtrl.selectedUid === poly.uid
                    list[n++] = poly
                }
            }
            list.length = Math.min(n, firsts)
            root.polygonList = list
        }

        // The topmost closed polygon under (x, y), or null.
        function polygonAt(x, y) {
            for (var i = root.polygonList.length - 1; i >= 0; --i) {
                var poly = root.polygonList[i]
                if (poly.finished && poly.contains(x, y))
                    return poly
            }
            return null
        }

        function addPoint(x, y) {
            removeHint()
            var first = mosCtrl.polygonUid === ""
            if (first) {
                mosCtrl.polygonUid = newUid()
                mosCtrl.drawing = true
            }
            if (createPoint(x, y, { polygonUid: mosCtrl.polygonUid, isFirst: first }) === null)
                return
            mosCtrl.hoverUid = mosCtrl.polygonUid
            if (indexesOf(mosCtrl.polygonUid, false).length >= root.maxPolygonPointNum)
                finish()
            rebuild()
            root.requestPaint()
        }

        function finish() {
            var uid = mosCtrl.polygonUid
            var idx = indexesOf(uid, false)
            if (uid === "" || idx.length < Math.max(3, root.minPolygonPointNum))
                return false
            removeHint()
            pointSet.getObj(idx[idx.length - 1]).isLast = true
            mosCtrl.drawing = false
            mosCtrl.polygonUid = ""
            mosCtrl.selectedUid = uid
            rebuild()
            root.polygonNumberChanged(root.polygonList.length)
            root.requestPaint()
            return true
        }

        function moveHint(x, y) {
            var i = hintIndex()
            if (i < 0) {
                createPoint(x - 5 + root.pointSize.width / 2, y - 5 + root.pointSize.height / 2,
                            { polygonUid: mosCtrl.polygonUid, isHint: true })
            } else {
                var h = pointSet.getObj(i)
                h.x = x - 5
                h.y = y - 5
            }
        }

        function hover(x, y) {
            rebuild()
            var poly = polygonAt(x, y)
            root.polygonList.forEach(function (p) { if (p !== poly) p.toNormalState() })
            mosCtrl.hoverUid = poly === null ? "" : poly.uid
            if (poly === null)
                return
            poly.hovered = true
            var idx = indexesOf(poly.uid, true)
            if (idx.length > 0 && idx[idx.length - 1] !== pointSet.count - 1)
                pointSet.moveToEnd(idx[0], idx.length)
            rebuild()
        }

        // Moves the pressed polygon, keeping every vertex centre inside [0, width - 1] x [0, height - 1].
        function dragPressed(dx, dy) {
            var idx = indexesOf(mosCtrl.pressUid, false)
            if (idx.length === 0)
                return false
            var hw = root.pointSize.width / 2
            var hh = root.pointSize.height / 2
            var xs = idx.map(function (i) { return pointSet.getObj(i).x })
            var ys = idx.map(function (i) { return pointSet.getObj(i).y })
            dx = Math.max(Math.min(dx, root.width - (hw + 1) - Math.max.apply(null, xs)), -hw - Math.min.apply(null, xs))
            dy = Math.max(Math.min(dy, root.height - (hh + 1) - Math.max.apply(null, ys)), -hh - Math.min.apply(null, ys))
            if (dx === 0 && dy === 0)
                return false
            idx.forEach(function (i) {
                var p = pointSet.getObj(i)
                p.x += dx
                p.y += dy
            })
            return true
        }

        function placeRemoveButton() {
            rebuild()
            var uid = mosCtrl.hoverUid
            var poly = null
            root.polygonList.forEach(function (p) { if (p.uid === uid && uid !== "") poly = p })
            var c = poly === null ? null : poly.removeButtonCenter(root.removeBtnDist)
            if (c === null)
                c = { x: root.width, y: root.height }
            removeButton.x = c.x - removeButton.width / 2
            removeButton.y = c.y - removeButton.height / 2
            removeButton.display(poly === null ? "" : uid)
        }

        // The vertex centres follow the canvas: they keep their place relative to its size.
        function scalePoints() {
            for (var i = 0; i < pointSet.count; ++i) {
                var p = pointSet.getObj(i)
                var cx = p.centerX * root.width / p.canvasW
                var cy = p.centerY * root.height / p.canvasH
                p.canvasW = root.width
                p.canvasH = root.height
                p.x = cx - p.width / 2
                p.y = cy - p.height / 2
            }
            rebuild()
        }
    }

    onWidthChanged: if (width > 0 && height > 0) core.scalePoints()
    onHeightChanged: if (width > 0 && height > 0) core.scalePoints()
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()

    Keys.onPressed: {
        if (interactive && event.key === Qt.Key_Z && (event.modifiers & Qt.ControlModifier)) {
            undo()
            event.accepted = true
        }
    }
    Keys.onReleased: {
        if (interactive && (event.key === Qt.Key_Delete || event.key === Qt.Key_Escape) && mosCtrl.hoverUid !== "") {
            delPolygon(mosCtrl.hoverUid)
            event.accepted = true
        }
    }

    onPaint: {
        var ctx = getContext("2d")
        core.rebuild()
        ctx.clearRect(0, 0, width, height)
        var cnt = 0
        if (state !== "") {
            polygonList.forEach(function (poly) {
                if (state === "showOnlyHovered" && !poly.hovered)
                    return
                poly.draw(ctx)
                ++cnt
            })
        }
        drawPolygonCnt = cnt
    }

    Timer {
        interval: root.repaintInterval
        repeat: true
        running: root.visible
        onTriggered: root.requestPaint()
    }

    Component {
        id: pointComponent
        Point {}
    }

    MouseArea {
        id: mosCtrl
        objectName: "mosCtrlCanvas"

        property bool drawing: true
        property string hoverUid: ""
        property string pressUid: ""
        property string selectedUid: "-1"
        property string polygonUid: ""
        property point pressPos
        property point lastPos
        property bool movedPolygon: false

        anchors.fill: parent
        hoverEnabled: true
        // without interactive the clicks reach the items beneath
        acceptedButtons: root.interactive ? (Qt.LeftButton | Qt.RightButton) : Qt.NoButton

        onPressed: {
            pressPos = Qt.point(mouse.x, mouse.y)
            lastPos = pressPos
            movedPolygon = false
            if (drawing && polygonUid !== "")
                return
            core.rebuild()
            root.polygonList.forEach(function (poly) {
                if (poly.finished && poly.contains(mouse.x, mouse.y)) {
                    pressUid = poly.uid
                    selectedUid = poly.uid
                }
            })
        }
        onReleased: {
            root.released(mouse)
            pressUid = ""
        }
        onClicked: {
            root.clicked(mouse)
            root.forceActiveFocus()
            if (mouse.button !== Qt.LeftButton)
                return
            // the press was a drag, not a click
            if (movedPolygon || (mouse.x !== pressPos.x && mouse.y !== pressPos.y))
                return
            if (!drawing || polygonUid === "") {
                if (root.enableSelect) {
                    core.rebuild()
                    var poly = core.polygonAt(mouse.x, mouse.y)
                    if (poly !== null) {
                        selectedUid = poly.uid
                        return
                    }
                }
                if (root.polygonList.length >= root.maxPolygonNum)
                    return
            }
            core.addPoint(mouse.x, mouse.y)
        }
        onDoubleClicked: {
            if (drawing && polygonUid !== "") {
                core.finish()
                root.doubleClicked(mouse)
            }
        }
        // the pointer arriving over the canvas counts as a move: it may land on a polygon
        onEntered: {
            root.entered()
            if (!pressed)
                pointerMoved(mouseX, mouseY)
        }
        onExited: root.exited()
        onPositionChanged: {
            if (pressed) {
                root.dragging(mouse)
                if (root.interactive && pressUid !== "" && core.dragPressed(mouse.x - lastPos.x, mouse.y - lastPos.y)) {
                    movedPolygon = true
                    root.polygonMoved()
                }
                lastPos = Qt.point(mouse.x, mouse.y)
                if (root.interactive)
                    core.placeRemoveButton()
            } else {
                pointerMoved(mouse.x, mouse.y)
            }
        }

        function pointerMoved(x, y) {
            if (drawing && polygonUid !== "")
                core.moveHint(x, y)
            else
                core.hover(x, y)
            if (root.interactive)
                core.placeRemoveButton()
        }
    }

    RemoveButton {
        id: removeButton
        objectName: "polygonRemoveButton"
        z: 10
        onRemoveRequested: root.delPolygon(uid)
    }
}
