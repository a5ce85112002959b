import QtQuick 2.15
import "../Common/DragNDrop"
import "."
import "../js/QryCtrl.js" as QryCtrl
import "../js/TreeViewCtrl.js" as TreeViewCtrl
import "../js/Logger.js" as Logger

// The picture that follows the pointer while a cell's content is dragged to another cell.
// A layout panel reports the press (source), the moves and the release; the picture is made on
// `host` once the pointer is `creatingOffset` pixels or more away from the press in x or y, shows
// "Swap" while a cell other than the source is under it, and fades out on release, after the panel
// exchanged the two cells. One drag at a time: a new source is refused until the last drag ended.
//
//     none --press--> initial --moved 5 px--> created --release--> destroying --faded--> none
//     initial --release--> none
Item {
    id: ctrl

    property Item host: parent
    readonly property int dragNDropMode: core.mode
    readonly property int creatingOffset: 5

    signal dragNDropObjDeleted()

    width: 0
    height: 0

    // The source: a camera (nodeID) or a map (its name), pressed at pos of the panel.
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
            if (Math.abs(p.x - core.pressPos.x) < creatingOffset && Math.abs(p.y - core.pressPos.y) < creatingOffset)
                return
            core.sourceIdx = idx
            core.item = itemComponent.createObject(ctrl.host, {
                name: core.name, imgSrc: core.imgSrc, maxCell: core.maxCell, dragNum: 1, add: false,
                objectName: "viewCellDragNDropDevice", z: 100
            })
            if (!core.item) {
                Logger.error("drag item not created: " + itemComponent.errorString(), "VideoPanelDraggingControl")
                core.reset()
                return
            }
            core.mode = DragNDropStatus.created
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
        if (core.mode !== DragNDropStatus.created) {
            core.reset()
            return
        }
        core.mode = DragNDropStatus.destroying
        if (core.item.swap && typeof callbackFunction === "function")
            callbackFunction()
        core.clearPanel()
        core.item.state = "fadeout"
    }

    QtObject {
        id: core

        readonly property url mapIcon: "qrc:/Kesl2/img/icon_drag_emap.svg"
        property int mode: DragNDropStatus.none
        property var panel: null
        property string name: ""
        property url imgSrc: ""
        property point pressPos: Qt.point(0, 0)
        property int maxCell: 0
        property int sourceIdx: -1
        property var item: null

        function hasUndefined(values) {
            return values.some(function (v) { return v === undefined || v === null })
        }

        function start(panel, source, pos) {
            if (hasUndefined([panel, source, pos]) || hasUndefined([pos.x, pos.y]))
                return false
            if (mode !== DragNDropStatus.none) {
                Logger.info("a drag is running; new source refused", "VideoPanelDraggingControl")
                return false
            }
            core.panel = panel
            pressPos = ctrl.host.mapFromItem(panel, pos.x, pos.y)
            maxCell = panel.cellNum
            mode = DragNDropStatus.initial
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
