import QtQuick 2.15
import "../Common/DragNDrop"
import "."
import "../js/QryCtrl.js" as QryCtrl
import "../js/TreeViewCtrl.js" as TreeViewCtrl
import "../js/Logger.js" as Logger

// The picture that follows the pointer while something is dragged onto the video panel, from one
// of two sources:
// - an entry of the side panel (a view, a set of cameras): the side panel reports the press
//   (setupDraggingInfo), the moves (createDraggableTreeItem, updateDraggingInfo) and the release
//   (destroyDraggedItem). The picture is centred on the pointer and shows whether the video panel's
//   hover test accepts the drop; an accepted drop runs the deferred action on release.
// - a cell's content dragged to another cell: a layout panel reports the press
//   (setDragNDropCellInfo, setDragNDropEMapInfo), the moves (createAndDraggingDNDCellItem) and the
//   release (destroyDragNDropCellItem). The picture stands above the pointer on `host` and shows
//   "Swap" while a cell other than the source is under it; the panel exchanges the two cells on
//   release.
// The picture is made once the pointer is `creatingOffset` pixels or more away from the press in x
// or y, and fades out on release. One drag at a time: a new source is refused until the last drag
// ended.
//
//     none --press--> initial --moved 5 px--> created --release--> destroying --faded--> none
//     initial --release--> none
Item {
    id: ctrl

    // where the picture of a cell's drag goes
    property Item host: parent
    readonly property int dragNDropMode: core.mode
    readonly property int draggedItemNumber: core.number
    readonly property int creatingOffset: 5

    signal dragNDropObjDeleted()
    signal created()
    signal deferActionBeforeDestroy()

    width: 0
    height: 0

    // A side panel entry: position is the press, in the coordinates the later moves are given in.
    function setupDraggingInfo(name, position, draggedNumber, draggedImgSrc, maxCells) {
        if (core.hasUndefined([name, position]) || !core.begin(position))
            return false
        core.name = String(name)
        core.pressPos = Qt.point(position.x, position.y)
        core.number = typeof draggedNumber === "number" && draggedNumber > 0 ? draggedNumber : 1
        core.imgSrc = draggedImgSrc ? draggedImgSrc : ""
        core.maxCell = typeof maxCells === "number" ? maxCells : 0
        return true
    }

    // Makes the picture on objHost once the pointer (pos in coordSys) left the press far enough,
    // and moves it with the pointer afterwards.
    function createDraggableTreeItem(objHost, coordSys, pos) {
        if (core.hasUndefined([objHost, coordSys, pos]) || core.hasUndefined([pos.x, pos.y]))
            return null
        if (core.mode === DragNDropStatus.initial) {
            if (!core.farEnough(pos))
                return null
            if (!core.create(objHost, { dragNum: core.number, swap: false, objectName: "treeNodeDragNDropDevice" }))
                return null
            core.coordSys = coordSys
            core.placeTreeItem(pos)
            ctrl.created()
            return core.item
        }
        if (core.mode === DragNDropStatus.created && objHost === core.host) {
            core.coordSys = coordSys
            core.placeTreeItem(pos)
        }
        return core.item
    }

    // pos in the coordinates of the last move; canBeAdded: the video panel's hover test.
    function updateDraggingInfo(pos, canBeAdded) {
        if (core.mode !== DragNDropStatus.created)
            return
        if (pos && pos.x !== undefined && pos.y !== undefined)
            core.placeTreeItem(pos)
        core.item.add = canBeAdded === true
    }

    // deferAction: the drop, run only when the picture shows that it can be added.
    function destroyDraggedItem(deferAction) {
        if (!core.release())
            return
        if (core.item.add && typeof deferAction === "function") {
            deferAction()
            ctrl.deferActionBeforeDestroy()
        }
        core.item.state = "fadeout"
    }

    // A cell's content: a camera (nodeID) or a map (its name), pressed at pos of the panel.
    function setDragNDropCellInfo(panel, nodeID, pos) {
        if (!core.start(panel, nodeID, pos))
            return
        core.name = QryCtrl.qryCameraName(nodeID)
        var icon = TreeViewCtrl.getCameraIcon(QryCtrl.qryCameraType(nodeID), QryCtrl.isConnected(nodeID))
        core.imgSrc = icon ? icon : ""
    }

    function setDragNDropEMapInfo(panel, emapName, pos) {
        if (!core.start(panel, emapName, pos))
            return
        core.name = emapName
        core.imgSrc = core.mapIcon
    }

    function createAndDraggingDNDCellItem(panel, pos, idx) {
        if (core.hasUndefined([panel, pos, idx]) || core.hasUndefined([pos.x, pos.y]) || panel !== core.panel)
            return
        var p = ctrl.host.mapFromItem(panel, pos.x, pos.y)
        if (core.mode === DragNDropStatus.initial) {
            panel.draggingHoverCellIdx = -1
            if (!core.farEnough(p))
                return
            core.sourceIdx = idx
            if (!core.create(ctrl.host, { dragNum: 1, objectName: "viewCellDragNDropDevice" }))
                return
        }
        if (core.mode !== DragNDropStatus.created)
            return
        var hover = panel.getHoverIdx(panel, pos)
        panel.draggingHoverCellIdx = hover === core.sourceIdx ? -1 : hover
        core.item.swap = panel.draggingHoverCellIdx >= 0
        core.item.x = Math.round(p.x - core.item.width / 2)
        core.item.y = Math.round(p.y - core.item.height)
    }

    // The panel's callback exchanges the cells; it runs only when the picture is over another cell.
    function destroyDragNDropCellItem(callbackFunction) {
        if (!core.release())
            return
        if (core.item.swap && typeof callbackFunction === "function")
            callbackFunction()
        core.clearPanel()
        core.item.state = "fadeout"
    }

    QtObject {
        id: core

        readonly property url mapIcon: "qrc:/Kesl2/img/icon_drag_emap.svg"
        property int mode: DragNDropStatus.none
        // the layout panel of a cell's drag
        property var panel: null
        property string name: ""
        property url imgSrc: ""
        property point pressPos: Qt.point(0, 0)
        property int number: 0
        property int maxCell: 0
        property int sourceIdx: -1
        property var item: null
        // where the picture is and the coordinates a side panel entry's moves are given in
        property var host: null
        property var coordSys: null

        function hasUndefined(values) {
            return values.some(function (v) { return v === undefined || v === null })
        }

        // A press at pos starts a drag unless one is running.
        function begin(pos) {
            if (hasUndefined([pos.x, pos.y]))
                return false
            if (mode !== DragNDropStatus.none) {
                Logger.info("a drag is running; new source refused", "VideoPanelDraggingControl")
                return false
            }
            mode = DragNDropStatus.initial
            return true
        }

        function start(panel, source, pos) {
            if (hasUndefined([panel, source, pos]) || !begin(pos))
                return false
            core.panel = panel
            pressPos = ctrl.host.mapFromItem(panel, pos.x, pos.y)
            maxCell = panel.cellNum
            return true
        }

        function farEnough(pos) {
            return Math.abs(pos.x - pressPos.x) >= ctrl.creatingOffset || Math.abs(pos.y - pressPos.y) >= ctrl.creatingOffset
        }

        // The picture on `on`, with the source's name, icon and cell count.
        function create(on, properties) {
            var values = { name: name, imgSrc: imgSrc, maxCell: maxCell, add: false, z: 100 }
            for (var key in properties)
                values[key] = properties[key]
            item = itemComponent.createObject(on, values)
            if (!item) {
                Logger.error("drag item not created: " + itemComponent.errorString(), "VideoPanelDraggingControl")
                reset()
                return false
            }
            host = on
            mode = DragNDropStatus.created
            return true
        }

        function placeTreeItem(pos) {
            var p = host.mapFromItem(coordSys, pos.x, pos.y)
            item.x = Math.round(p.x - item.width / 2)
            item.y = Math.round(p.y - item.height / 2)
        }

        // The release: false (and the drag over) when no picture was made.
        function release() {
            if (mode !== DragNDropStatus.created) {
                reset()
                return false
            }
            mode = DragNDropStatus.destroying
            return true
        }

        // No cell stays hovered or hinted, and the panel's own record of the drag ends.
        function clearPanel() {
            if (!panel)
                return
            panel.draggingHoverCellIdx = -1
            panel.hideAllHintCells()
            panel.dragNDropMode = DragNDropStatus.none
        }

        function reset() {
            clearPanel()
            panel = null
            item = null
            host = null
            coordSys = null
            number = 0
            sourceIdx = -1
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
