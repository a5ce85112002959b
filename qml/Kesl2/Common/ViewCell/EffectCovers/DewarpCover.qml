import QtQuick 2.15
import "."
import "CoverMouse.js" as CoverMouse

// What the fisheye and multi-sensor covers share: a layout of views over the cell's picture, one of
// them showing the whole picture (the fisheye circle, the unwarped panorama) with the other views'
// regions outlined on it, where they are dragged and zoomed. The base keeps the focused view (framed
// in a layout of several), the view under the pointer, the outline under the pointer and the one
// shown alone a moment after a wheel step, and reports presses, moves and releases in the cover's
// coordinates. A cover sets its mode (`modeName`, `cellRect`, `wholeIndex`, `outlined`), makes its
// views (`viewComponent`, a view of `cellIndex` in `cell`: it calls press, release and moved) and
// gives, by functions of the same names:
//   outlines(cellW, cellH)           the regions' outlines [{index, points}] on the whole view's cell
//   moveCentre(i, x, y, cellW, cellH) turns region i to look at a point of that cell
//   viewMade(i)                      the cover's values onto a new view
//   zoomed(i)                        a wheel step on the whole view zoomed region i
//   ViewCellFisheyeCover: DewarpCover { namePrefix: "fisheye"; wholeMouseName: "fisheyeCircleMouse" ... }
Item {
    id: root

    // the mode of the cover's views: its cells (rectangles in shares of the cover) and which shows
    // the whole picture; outlined: the regions are outlined on it
    property string modeName: ""
    property var cellRect: [[0, 0, 1, 1]]
    property int wholeIndex: 0
    property bool outlined: false
    // object names: "<namePrefix>Cell_<i>", "<namePrefix>Outlines", "<namePrefix>FocusFrame_<i>"
    property string namePrefix: ""
    property string wholeMouseName: ""
    // where the cover's errors are logged from
    property string logName: ""
    // a view of `cellIndex`, made in its `cell` (both set when it is made)
    property Component viewComponent: null
    property int focused: 0
    // The region view under the pointer, the region outline under it on the whole view, the region
    // whose outline alone shows a moment after a wheel step, the region dragged on the whole view.
    property int hoveredView: -1
    property int hoveredOutline: -1
    property int wheelOnly: -1
    property int dragged: -1
    property bool draggingOutline: false
    // Counts the changes of the regions: the outlines follow them.
    property int regionRevision: 0

    readonly property string layoutName: modeName
    property size resolution: Qt.size(0, 0)
    property var layoutInfo: ({})
    property Item srcItem: null
    property real rightMarginOfBtn: 0
    property bool isSnapshot: false
    // The picture to dewarp when it is not the video item itself.
    property Item shaderEffectSource: null
    readonly property int focusedIndex: focused
    readonly property alias views: views

    signal cellPressed(var mouse)
    signal cellReleased(var mouse)
    signal cellMosPosChanged(real x, real y)
    signal requireSelectedCell()
    signal setDragNDropCellInfo(int x, int y)
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)
    signal destroyDragNDropCellItem()

    function getLayoutInfo() { return layoutInfo }

    // Defaults the covers override (the functions listed above): no outline, nothing to turn or copy.
    function outlines(cellW, cellH) { return [] }
    function moveCentre(i, x, y, cellW, cellH) {}
    function viewMade(i) {}
    function zoomed(i) {}

    function log(text) {
        if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
            _GLog_.log(_GLog_.error, logName, text)
    }

    function view(i) {
        var cell = i >= 0 && i < views.count ? views.itemAt(i) : null
        return cell ? cell.view : null
    }

    // The pointer on view i (item: where mouse is given).
    function press(i, item, mouse) {
        focused = i
        CoverMouse.pressed(root, item, mouse)
        root.cellPressed(mouse)
    }

    function release(item, mouse) {
        CoverMouse.released(root)
        var under = CoverMouse.itemUnder(views, root, item, mouse)
        hoveredView = under !== wholeIndex ? under : hoveredView
        root.cellReleased(mouse)
    }

    function moved(item, mouse) {
        var p = item.mapToItem(root, mouse.x, mouse.y)
        root.cellMosPosChanged(p.x, p.y)
    }

    // A new mode shows no hover or wheel outline of the last one.
    function clearPointer() {
        hoveredView = -1
        hoveredOutline = -1
        wheelOnly = -1
    }

    Timer {
        id: wheelOutline
        interval: 100
        onTriggered: root.wheelOnly = -1
    }

    Repeater {
        id: views
        model: root.cellRect.length
        delegate: Item {
            id: cell
            objectName: root.namePrefix + "Cell_" + index
            readonly property var rect: root.cellRect[index] || [0, 0, 1, 1]
            readonly property bool isWhole: index === root.wholeIndex
            property Item view: null
            x: rect[0] * root.width
            y: rect[1] * root.height
            width: rect[2] * root.width
            height: rect[3] * root.height
            clip: true

            Rectangle {
                anchors.fill: parent
                color: "black"
            }

            Item {
                id: viewPlace
                anchors.fill: parent
            }

            Component.onCompleted: {
                if (root.viewComponent)
                    view = root.viewComponent.createObject(viewPlace, { cellIndex: index, cell: cell })
                root.viewMade(index)
            }

            // The region view under the pointer (a handler: the view's own mouse keeps its hover).
            HoverHandler {
                onHoveredChanged: {
                    if (hovered && !cell.isWhole)
                        root.hoveredView = index
                    else if (!hovered && root.hoveredView === index)
                        root.hoveredView = -1
                }
            }

            // The whole view: the regions' outlines, dragged and zoomed from here.
            MouseArea {
                id: wholeMouse
                objectName: root.wholeMouseName
                anchors.fill: parent
                enabled: cell.isWhole
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton
                readonly property var list: root.regionRevision >= 0 && root.outlined && cell.isWhole
                                            ? root.outlines(width, height) : []
                onPressed: {
                    root.dragged = CoverMouse.outlineAt(list, mouse.x, mouse.y)
                    root.press(index, wholeMouse, mouse)
                }
                onPositionChanged: {
                    if (pressed && root.dragged >= 0) {
                        root.draggingOutline = true
                        root.moveCentre(root.dragged, mouse.x, mouse.y, width, height)
                    } else if (pressed) {
                        CoverMouse.moved(root, wholeMouse, mouse)
                    } else if (root.outlined) {
                        root.hoveredOutline = CoverMouse.outlineAt(list, mouse.x, mouse.y)
                    }
                    // On the whole view no region view is under the pointer, whatever its leave said.
                    root.hoveredView = -1
                    root.moved(wholeMouse, mouse)
                }
                onReleased: {
                    root.dragged = -1
                    root.draggingOutline = false
                    root.release(wholeMouse, mouse)
                    if (root.outlined)
                        root.hoveredOutline = CoverMouse.outlineAt(list, mouse.x, mouse.y)
                }
                onEntered: root.hoveredView = -1
                onExited: root.hoveredOutline = -1
                onWheel: {
                    var i = CoverMouse.outlineAt(list, wheel.x, wheel.y)
                    var v = root.view(i)
                    if (!v || wheel.angleDelta.y === 0)
                        return
                    v.zoom = wheel.angleDelta.y > 0 ? v.zoom * 1.05 : v.zoom / 1.05
                    root.zoomed(i)
                    root.wheelOnly = i
                    wheelOutline.restart()
                }
            }

            Canvas {
                objectName: root.namePrefix + "Outlines"
                anchors.fill: parent
                visible: cell.isWhole && root.outlined
                readonly property var watched: [root.hoveredView, root.hoveredOutline, root.wheelOnly, root.modeName,
                                                 root.draggingOutline, wholeMouse.list, width, height]
                onWatchedChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.reset()
                    if (!visible)
                        return
                    var state = { wheelOnly: root.wheelOnly, hoveredView: root.hoveredView, whole: root.wholeIndex }
                    CoverMouse.paintOutlines(ctx, wholeMouse.list,
                                             function (i) { return CoverMouse.outlineShown(i, state) },
                                             function (i) {
                                                 return i === root.hoveredView || i === root.hoveredOutline
                                                         || i === root.wheelOnly
                                             })
                }
            }

            // The focused view of a layout of several.
            ViewFocusFrame {
                objectName: root.namePrefix + "FocusFrame_" + index
                visible: root.cellRect.length > 1 && root.focused === index
            }
        }
    }
}
