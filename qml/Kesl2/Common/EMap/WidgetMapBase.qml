import QtQuick 2.15
import QtQuick.Window 2.15
import Kesl2.Items 1.0
import "."
import "../../KorvQuick/KvJSONListModel"
import "EMapLibrary.js" as EMapLibrary
import "../../js/QryCtrl.js" as QryCtrl
import "../../js/Logger.js" as Logger

// One map: its picture, the items of its document placed on it, zoom by the wheel.
//
//   WidgetMapBase { mapId: "/Campus/Parking"; onWidgetsReady: ...; onWidgetClicked: ... }
//
// A new mapId clears the picture and the items and asks the e-map plug-in for both; the picture
// shows as "image://emap/<mapId>" once received, the items once their document is. Each item is
// placed so that the middle of its bottom edge (its foot) lies on its anchor, in the picture's
// pixels, mapped into `widgetPanel`; fields of view are drawn on the picture (`pictureLayer`) and
// zoom with it. Building the items walks the document once; placing them is one pass over them.
Image {
    id: root

    property string mapId: ""
    property bool editable: false
    property bool initUseDefaultScale: false
    property bool selfDraggable: false
    readonly property bool selfDragging: dragArea.drag.active
    readonly property bool hasSource: String(source) !== "" && status === Image.Ready
    property Item widgetPanel: root
    property var widgetList: []
    property real minScreenScale: 0.1
    property real scaleFactor: 0.01
    readonly property alias widgetModel: itemDocument.model
    // The layer in the picture's own pixels (what anchors and fields of view are given in).
    readonly property alias pictureLayer: layer
    // what the items ask about their devices
    readonly property ItemQueries queries: ItemQueries {}

    signal widgetClicked(var widgetObj)
    signal widgetDoubleClicked(var widgetObj)
    signal widgetSelected(var widgetObj)
    signal widgetUnselected(var widgetObj)
    signal widgetsReady()
    signal allWidgetsCoordChanged()
    // the pointer on the picture itself (not on an item): pressed, and moved while pressed
    signal picturePressed(var mouse)
    signal picturePositionChanged(var mouse)

    transformOrigin: Item.TopLeft
    smooth: true
    cache: false

    onMapIdChanged: {
        source = ""
        scale = 1
        if (mapId === "")
            return
        clearWidget()
        EMapPluginInterface.getMapImage(mapId)
        EMapPluginInterface.getMapWidgetsInfo(mapId)
    }
    onScaleChanged: relayout.restart()
    onWidthChanged: relayout.restart()
    onHeightChanged: relayout.restart()
    onWidgetPanelChanged: relayout.restart()

    // Places every item on its anchor, then tells who follows them.
    function updateAllWidgetsCoord() {
        for (var i = 0; i < widgetList.length; ++i)
            place(widgetList[i])
        allWidgetsCoordChanged()
    }

    function place(w) {
        var p = layer.mapToItem(widgetPanel, w.originalX, w.originalY)
        w.x = p.x - w.width / 2
        w.y = p.y - w.height
    }

    // Removes one item (with its field of view), or every item without an argument.
    function clearWidget(specificWidget) {
        var keep = []
        for (var i = 0; i < widgetList.length; ++i) {
            var w = widgetList[i]
            if (specificWidget === undefined || specificWidget === null || w === specificWidget) {
                if (w.flatItem)
                    w.flatItem.destroy()
                w.destroy()
            } else {
                keep.push(w)
            }
        }
        widgetList = keep
    }

    function nodeIdOf(w) {
        var props = w.widgetInfo ? w.widgetInfo.props : null
        return props ? (props.nodeID !== undefined ? props.nodeID : props.mapID) : undefined
    }

    function getWidgetObjByID(nodeID) {
        for (var i = 0; i < widgetList.length; ++i)
            if (nodeIdOf(widgetList[i]) === nodeID)
                return widgetList[i]
        return null
    }

    function highlightWidgetByID(nodeID) {
        var target = getWidgetObjByID(nodeID)
        for (var i = 0; i < widgetList.length; ++i)
            widgetList[i].selected = widgetList[i] === target
    }

    // Shown when its node is still in the logical tree (`inTree`: the tree's node ids, read once
    // per document); links to maps always.
    function shown(record, props, inTree) {
        if (record.widgetType === "CameraDragItem")
            return inTree[props.nodeID] === true
        if (record.widgetType === "DIDODragItem")
            return inTree[props.sourceNodeId] === true
        return true
    }

    function buildWidgets(records) {
        clearWidget()
        var list = []
        var inTree = records.length > 0 ? QryCtrl.logicalTreeNodeIDs() : ({})
        for (var i = 0; i < records.length; ++i) {
            var w = createWidget(records[i], i, inTree)
            if (w)
                list.push(w)
        }
        widgetList = list
        updateAllWidgetsCoord()
        widgetsReady()
    }

    function createWidget(record, index, inTree) {
        if (record === null || typeof record !== "object" || Array.isArray(record)) {
            Logger.error("WidgetMapBase: item " + index + " of " + mapId + " is not a record, skipped", "EMap")
            return null
        }
        var file = EMapLibrary.componentOf(record)
        if (file === "") {
            Logger.error("WidgetMapBase: item " + index + " of " + mapId + " has the unknown type \""
                         + record.widgetType + "\", skipped", "EMap")
            return null
        }
        var anchor = EMapLibrary.anchorOf(record)
        if (!anchor) {
            Logger.error("WidgetMapBase: item " + index + " of " + mapId + " has no anchor, skipped", "EMap")
            return null
        }
        var problems = []
        var props = EMapLibrary.propsOf(record, problems)
        if (problems.length > 0)
            Logger.error("WidgetMapBase: item " + index + " of " + mapId + ": " + problems.join("; "), "EMap")
        if (!shown(record, props, inTree))
            return null
        var component = Qt.createComponent(file)
        var w = component.createObject(widgetPanel, {
            widgetInfo: { widgetType: record.widgetType, props: props, originalX: anchor.x, originalY: anchor.y },
            originalX: anchor.x, originalY: anchor.y, editMode: editable, flatMap: root })
        if (!w) {
            Logger.error("WidgetMapBase: " + file + ": " + component.errorString(), "EMap")
            return null
        }
        if (typeof w.createFlatItem === "function")
            w.createFlatItem(layer, anchor.x, anchor.y)
        w.itemClicked.connect(root.widgetClicked)
        w.itemDoubleClicked.connect(root.widgetDoubleClicked)
        w.itemSelected.connect(root.onItemSelected)
        w.itemUnselected.connect(root.widgetUnselected)
        w.killSelf.connect(root.clearWidget)
        w.resized.connect(root.place)
        return w
    }

    function onItemSelected(w) {
        for (var i = 0; i < widgetList.length; ++i)
            if (widgetList[i] !== w)
                widgetList[i].selected = false
        widgetSelected(w)
    }

    // The saved zoom of the document (its last "mapinfo" entry), unless the canvas keeps its own.
    function applySavedScale(mapinfo) {
        if (initUseDefaultScale || !Array.isArray(mapinfo))
            return
        for (var i = mapinfo.length - 1; i >= 0; --i) {
            var s = mapinfo[i] ? mapinfo[i].scale : undefined
            if (typeof s === "number" && s > 0) {
                scale = s
                return
            }
        }
    }

    // One zoom step of the wheel; zooming out stops before the picture gets smaller than a tenth
    // of the screen either way.
    function zoomBy(angleDelta) {
        var next = scale + scaleFactor * (angleDelta / 120)
        if (next <= 0)
            return false
        if (next < scale && (implicitWidth * next < Screen.width * minScreenScale
                             || implicitHeight * next < Screen.height * minScreenScale))
            return false
        scale = next
        return true
    }

    // The items are built from the parsed document itself, not from the rows of `widgetModel`: a
    // list model fixes each role's type by its first row, so one bad record would silently drop
    // the same field of every good record after it.
    function reloadDocuments() {
        var text = EMapPluginInterface.requestWidgetsInfo(mapId)
        var doc = null
        try {
            doc = typeof text === "string" && text !== "" ? JSON.parse(text) : null
        } catch (e) {
            Logger.error("WidgetMapBase: the items document of " + mapId + " is not JSON: " + e.message, "EMap")
        }
        var records = []
        if (doc !== null && typeof doc === "object" && Array.isArray(doc.itemlist)) {
            records = doc.itemlist
            applySavedScale(doc.mapinfo)
        } else if (doc !== null) {
            Logger.error("WidgetMapBase: the items document of " + mapId + " has no item list", "EMap")
        }
        itemDocument.json = records.length > 0 ? text : ""
        buildWidgets(records)
    }

    // A link opens its map in this canvas; a link to this map does nothing.
    onWidgetDoubleClicked: {
        var info = widgetObj.widgetInfo || {}
        var target = info.props ? info.props.mapID : ""
        if (info.widgetType !== "RegionDragItem" || typeof target !== "string" || target === "" || target === mapId)
            return
        clearWidget()
        mapId = target
    }

    JSONListModel { id: itemDocument; query: "$.itemlist[*]" }

    // The fields of view, drawn together, above the picture's own mouse area: a press inside one
    // is its own, any other press reaches the picture.
    FieldOfViewLayer {
        id: layer
        z: 1
        fillColor: EMapStyle.fovFill
        strokeColor: EMapStyle.globalColor
        width: root.implicitWidth
        height: root.implicitHeight
        transform: Scale {
            xScale: root.implicitWidth > 0 ? root.width / root.implicitWidth : 1
            yScale: root.implicitHeight > 0 ? root.height / root.implicitHeight : 1
        }
    }

    Timer {
        id: relayout
        interval: 1
        onTriggered: root.updateAllWidgetsCoord()
    }

    MouseArea {
        id: dragArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        drag.target: root.selfDraggable ? root : null
        onPressed: root.picturePressed(mouse)
        onPositionChanged: root.picturePositionChanged(mouse)
        onWheel: {
            root.zoomBy(wheel.angleDelta.y)
            wheel.accepted = true
        }
    }

    // The topology plug-in's status signals and name changes and the device manager's answers to
    // output commands go to the items that take them (the inputs and outputs): one connection for
    // the map instead of two per item.
    function handOn(method, args) {
        var list = widgetList
        for (var i = 0; i < list.length; ++i)
            if (typeof list[i][method] === "function")
                list[i][method].apply(list[i], args)
    }
    Connections {
        target: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
        ignoreUnknownSignals: true
        function onCameraDIStatusChanged(nodeId, didoIndex, bTrigger) { root.handOn("applyStatus", [true, nodeId, didoIndex, bTrigger]) }
        function onExternalDeviceDIStatusChanged(nodeId, didoIndex, bTrigger) { root.handOn("applyStatus", [true, nodeId, didoIndex, bTrigger]) }
        function onStationDIStatusChanged(nodeId, didoIndex, bTrigger) { root.handOn("applyStatus", [true, nodeId, didoIndex, bTrigger]) }
        function onCameraDOStatusChanged(nodeId, didoIndex, bTrigger) { root.handOn("applyStatus", [false, nodeId, didoIndex, bTrigger]) }
        function onExternalDeviceDOStatusChanged(nodeId, didoIndex, bTrigger) { root.handOn("applyStatus", [false, nodeId, didoIndex, bTrigger]) }
        function onStationDOStatusChanged(nodeId, didoIndex, bTrigger) { root.handOn("applyStatus", [false, nodeId, didoIndex, bTrigger]) }
        function onDidoNodeChanged(sourceNodeID) { root.handOn("deviceRenamed", [sourceNodeID]) }
    }
    Connections {
        target: typeof DeviceManagerPlugin !== "undefined" ? DeviceManagerPlugin : null
        ignoreUnknownSignals: true
        function onSetDOResp(success, deviceId, relayPath, doIndex) {
            root.handOn("outputCommandAnswered", [success, deviceId, relayPath, doIndex])
        }
    }

    Connections {
        target: EMapPluginInterface
        function onReceivedImage(receivedMapId, success) {
            if (receivedMapId !== root.mapId)
                return
            root.source = success ? "image://emap/" + receivedMapId : ""
        }
        function onReceivedWidgetsInfo(receivedMapId) {
            root.reloadDocuments()
        }
    }
}
