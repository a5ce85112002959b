import QtQuick 2.15
import "../../../../Common/DragNDrop"
import "../../../../VideoPanel"
import "../../../../js/Logger.js" as Logger

// The picture that follows an entry dragged out of the side panel (a view, a set of cameras) onto
// the video panel. The panel reports the press (setupDraggingInfo), the moves and the release; the
// picture is made on the host once the pointer is `creatingOffset` pixels or more away from the
// press in x or y, centred on the pointer, and shows whether the video panel's hover test accepts
// the drop. On release an accepted drop runs the deferred action before the picture fades out.
//
//     none --setup--> initial --moved 5 px--> created --release--> destroying --faded--> none
//     initial --release--> none
Item {
    id: ctrl

    readonly property int dragNDropMode: core.mode
    readonly property int draggedItemNumber: core.number
    readonly property int creatingOffset: 5

    signal dragNDropObjDeleted()
    signal created()
    signal deferActionBeforeDestroy()

    width: 0
    height: 0

    // position: the press, in the coordinates the later moves are given in.
    function setupDraggingInfo(name, position, draggedNumber, draggedImgSrc, maxCells) {
        if (core.hasUndefined([name, position]) || core.hasUndefined([position.x, position.y]))
            return false
        if (core.mode !== DragNDropStatus.none) {
            Logger.info("a drag is running; new source refused", "LivePlaybackCtrlPanelDraggingControl")
            return false
        }
        core.name = String(name)
        core.pressPos = Qt.point(position.x, position.y)
        core.number = typeof draggedNumber === "number" && draggedNumber > 0 ? draggedNumber : 1
        core.imgSrc = draggedImgSrc ? draggedImgSrc : ""
        core.maxCell = typeof maxCells === "number" ? maxCells : 0
        core.mode = DragNDropStatus.initial
        return true
    }

    // Makes the picture on objHost once the pointer (pos in coordSys) left the press far enough,
    // and moves it with the pointer afterwards.
    function createDraggableTreeItem(objHost, coordSys, pos) {
        if (core.hasUndefined([objHost, coordSys, pos]) || core.hasUndefined([pos.x, pos.y]))
            return null
        if (core.mode === DragNDropStatus.initial) {
            if (Math.abs(pos.x - core.pressPos.x) < creatingOffset && Math.abs(pos.y - core.pressPos.y) < creatingOffset)
                return null
            core.item = itemComponent.createObject(objHost, {
                name: core.name, imgSrc: core.imgSrc, maxCell: core.maxCell, dragNum: core.number,
                add: false, swap: false, objectName: "treeNodeDragNDropDevice", z: 100
            })
            if (!core.item) {
                Logger.error("drag item not created: " + itemComponent.errorString(), "LivePlaybackCtrlPanelDraggingControl")
                core.reset()
                return null
            }
            core.host = objHost
            core.coordSys = coordSys
            core.mode = DragNDropStatus.created
            core.place(pos)
            ctrl.created()
            return core.item
        }
        if (core.mode === DragNDropStatus.created && objHost === core.host) {
            core.coordSys = coordSys
            core.place(pos)
        }
        return core.item
    }

    // pos in the coordinates of the last move; canBeAdded: the video panel's hover test.
    function updateDraggingInfo(pos, canBeAdded) {
        if (core.mode !== DragNDropStatus.created)
            return
        if (pos && pos.x !== undefined && pos.y !== undefined)
            core.place(pos)
        core.item.add = canBeAdded === true
    }

    // deferAction: the drop, run only when the picture shows that it can be added.
    function destroyDraggedItem(deferAction) {
        if (core.mode !== DragNDropStatus.created) {
            core.reset()
            return
        }
        core.mode = DragNDropStatus.destroying
        if (core.item.add && typeof deferAction === "function") {
            deferAction()
            ctrl.deferActionBeforeDestroy()
        }
        core.item.state = "fadeout"
    }

    QtObject {
        id: core

        property int mode: DragNDropStatus.none
        property string name: ""
        property url imgSrc: ""
        property point pressPos: Qt.point(0, 0)
        property int number: 0
        property int maxCell: 0
        property var item: null
        property var host: null
        property var coordSys: null

        function hasUndefined(values) {
            return values.some(function (v) { return v === undefined || v === null })
        }
        function place(pos) {
            var p = host.mapFromItem(coordSys, pos.x, pos.y)
            item.x = Math.round(p.x - item.width / 2)
            item.y = Math.round(p.y - item.height / 2)
        }
        function reset() {
            item = null
            host = null
            coordSys = null
            number = 0
            mode = DragNDropStatus.none
        }
        function itemGone() {
            reset()
            ctrl.dragNDropObjDeleted()
        }
    }

    Component {
        id: itemComponent
        FadingDragNDropDevice {
            id: dragItem
            onGone: {
                if (core.item === dragItem)
                    core.itemGone()
            }
        }
    }
}
