import QtQuick 2.15
import QtQuick.Window 2.15
import Kesl2.Items 1.0
import "."
import "../../KorvQuick/KvJSONListModel"
import "EMapLibrary.js" as EMapLibrary
import "FOVLib.js" as FOVLib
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
//
// A map of more than `eagerLimit` items makes only the items near `makeArea` (what the view
// shows, given by the view): each item costs its making, and a map of a thousand shows a few
// dozen at a time. The others are made when the view comes near them (makeItemsNear), when asked
// for by node id, or all at once when `makeArea` is empty (a tilted view). `widgetList` holds the
// items made so far, in document order; `itemCount` counts every usable record.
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
    // every usable record of the document, in order: {record, props, anchor, file, reach, widget,
    // failed}
    property var entries: []
    readonly property int itemCount: entries.length
    property int eagerLimit: 200
    // in widgetPanel's coordinates; empty: everything
    property rect makeArea: Qt.rect(0, 0, 0, 0)
    // the last status signal of each device input and output, for the items made after it:
    // {nodeId: {"true|2": [true, nodeId, 2, bTrigger], ...}}
    property var lastStatus: ({})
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
    onEditableChanged: {
        for (var i = 0; i < widgetList.length; ++i)
            widgetList[i].editMode = editable
    }

    // Places every item on its anchor, then tells who follows them.
    function updateAllWidgetsCoord() {
        fitCaptions()
        for (var i = 0; i < widgetList.length; ++i)
            place(widgetList[i])
        allWidgetsCoordChanged()
    }

    // The captions keep their size at every zoom while the anchors close in as the map zooms out:
    // two items side by side would write their names over each other. Each caption gets the room
    // its neighbours on the same row leave it, as the items stand in widgetPanel. Two captions
    // centred `d` apart share a width of 2 (d - captionGap): a name shorter than its half takes
    // what it needs and leaves the rest to the other, else each takes its half. So captions shown
    // stay `captionGap` apart, whatever each is given by its other neighbours. One pass over the
    // made items in x order: only neighbours closer than the longest name can take room.
    readonly property real captionGap: 4
    function fitCaptions() {
        var list = [], longest = 0
        for (var i = 0; i < widgetList.length; ++i) {
            var w = widgetList[i], box = w.captionBox
            if (!box || box.text === "")
                continue
            var foot = layer.mapToItem(widgetPanel, w.originalX, w.originalY)
            // the caption stands 2 pixels over the marker, whether shown now or not
            var bottom = foot.y - (w.marker ? w.marker.height : 0) - 2
            list.push({ box: box, x: foot.x, top: bottom - box.height, bottom: bottom, full: box.fullWidth,
                        room: Infinity })
            longest = Math.max(longest, box.fullWidth)
        }
        list.sort(function (a, b) { return a.x - b.x })
        for (var j = 0; j < list.length; ++j) {
            var a = list[j]
            for (var k = j + 1; k < list.length && list[k].x - a.x < longest + captionGap; ++k) {
                var b = list[k]
                if (a.top >= b.bottom || b.top >= a.bottom)
                    continue
                var half = b.x - a.x - captionGap
                a.room = Math.min(a.room, 2 * half - Math.min(b.full, half))
                b.room = Math.min(b.room, 2 * half - Math.min(a.full, half))
            }
        }
        for (var n = 0; n < list.length; ++n)
            if (list[n].box.room !== list[n].room)
                list[n].box.room = list[n].room
    }

    function place(w) {
        var p = layer.mapToItem(widgetPanel, w.originalX, w.originalY)
        w.x = p.x - w.width / 2
        w.y = p.y - w.height
    }

    // Removes one item (with its field of view), or every item without an argument.
    function clearWidget(specificWidget) {
        var all = specificWidget === undefined || specificWidget === null
        var keep = []
        for (var i = 0; i < entries.length; ++i) {
            var w = entries[i].widget
            if (all || (w && w === specificWidget)) {
                if (w && w.flatItem)
                    w.dropFlatItem()
                if (w)
                    w.destroy()
            } else {
                keep.push(entries[i])
            }
        }
        entries = keep
        if (all)
            lastStatus = {}
        listMade()
        planFields()
    }

    // The layer draws every entry's field of view from the start, the items not made yet included,
    // in document order: making an item, or hiding one far out of view, then leaves the layer's
    // triangles as they were (see FieldOfViewLayer). Each field of view made takes its entry's slot.
    function planFields() {
        var list = entries, plans = []
        for (var i = 0; i < list.length; ++i) {
            var e = list[i]
            e.slot = i
            var f = e.widget ? e.widget.flatItem : null
            if (f)
                f.slot = i
            if (e.widget || e.failed)
                plans.push(0, 0, 0, 0, 0, 0)
            else
                FOVLib.planField(plans, e.record.widgetType, e.props, e.anchor.x, e.anchor.y)
        }
        layer.setPlannedShapes(plans)
    }

    // widgetList again from the entries: the items made, in document order; an item made or gone
    // changes its neighbours' room for their captions.
    function listMade() {
        var list = []
        for (var i = 0; i < entries.length; ++i)
            if (entries[i].widget)
                list.push(entries[i].widget)
        widgetList = list
        fitCaptions()
    }

    function nodeIdOfProps(props) {
        return props ? (props.nodeID !== undefined ? props.nodeID : props.mapID) : undefined
    }
    function nodeIdOf(w) {
        return nodeIdOfProps(w.widgetInfo ? w.widgetInfo.props : null)
    }

    // The first item of a node, made now if the view has not come near it yet.
    function getWidgetObjByID(nodeID) {
        for (var i = 0; i < entries.length; ++i) {
            var e = entries[i]
            if (nodeIdOfProps(e.widget ? e.widget.widgetInfo.props : e.props) !== nodeID)
                continue
            if (!e.widget && !e.failed) {
                make(e)
                listMade()
            }
            return e.widget
        }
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
            var e = entryOf(records[i], i, inTree)
            if (e)
                list.push(e)
        }
        entries = list
        planFields()
        if (list.length > eagerLimit && hasSource && makeArea.width > 0 && makeArea.height > 0) {
            // each item made is placed as it is made
            makeItemsNear(makeArea)
            allWidgetsCoordChanged()
        } else {
            for (var j = 0; j < list.length; ++j)
                make(list[j])
            listMade()
            updateAllWidgetsCoord()
        }
        widgetsReady()
    }

    // Makes the items not made yet whose item or field of view may reach into `area` (widgetPanel's
    // coordinates; an empty area: every item), and places them. One pass over the entries.
    function makeItemsNear(area) {
        var every = !(area.width > 0 && area.height > 0)
        var o = layer.mapToItem(widgetPanel, 0, 0)
        var k = layer.mapToItem(widgetPanel, 1000, 0).x - o.x
        k = k / 1000
        // the same area on the same entries, placed alike, as the last time: nothing new to make
        var asked = [entries, area.x, area.y, area.width, area.height, o.x, o.y, k]
        var last = madeNear
        madeNear = asked
        if (last && asked.every(function (v, i) { return v === last[i] }))
            return 0
        var made = 0
        for (var i = 0; i < entries.length; ++i) {
            var e = entries[i]
            if (e.widget || e.failed)
                continue
            if (!every) {
                // the item stands on its foot (above it, a caption to either side); its field of
                // view reaches every way
                var px = o.x + e.anchor.x * k, py = o.y + e.anchor.y * k, f = e.reach * k
                var side = Math.max(itemReach, f), up = Math.max(itemHeightReach, f)
                if (px + side <= area.x || px - side >= area.x + area.width || py + f <= area.y || py - up >= area.y + area.height)
                    continue
            }
            var w = make(e)
            if (w) {
                place(w)
                ++made
            }
        }
        if (made > 0)
            listMade()
        return made
    }
    // what makeItemsNear was last asked (its entries, area and placing)
    property var madeNear: null
    // how far from its anchor an item reaches: a long caption to either side, its caption and
    // marker above the foot (never below it)
    property real itemReach: 100
    property real itemHeightReach: 100

    // The entry of a usable record, or null (with a log line for what makes it unusable).
    function entryOf(record, index, inTree) {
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
        // how far its field of view reaches from the anchor, as the view's culling counts it
        var reach = FOVLib.shapeOf(props.fov_type) ? FOVLib.clampDistance(props.fov_type, props.fov_distance) : 0
        return { record: record, props: props, anchor: anchor, file: file, reach: reach, widget: null, failed: false,
                 slot: -1 }
    }

    // The component of a document beside this one (or a URL), made once for the map's items.
    property var components: ({})
    function componentOf(file) {
        var c = components[file]
        if (!c) {
            c = Qt.createComponent(file)
            components[file] = c
        }
        return c
    }

    // Makes the item of an entry (null when its component fails, logged once: the entry is not
    // tried again).
    function make(e) {
        var component = componentOf(e.file)
        var anchor = e.anchor
        var w = component.createObject(widgetPanel, {
            widgetInfo: { widgetType: e.record.widgetType, props: e.props, originalX: anchor.x, originalY: anchor.y },
            originalX: anchor.x, originalY: anchor.y, editMode: editable, flatMap: root })
        if (!w) {
            Logger.error("WidgetMapBase: " + e.file + ": " + component.errorString(), "EMap")
            e.failed = true
            layer.dropPlannedShape(e.slot)
            return null
        }
        e.widget = w
        w.placedByMap = true
        if (typeof w.createFlatItem === "function" && w.createFlatItem(layer, anchor.x, anchor.y))
            w.flatItem.slot = e.slot
        else
            layer.dropPlannedShape(e.slot)
        // what the status signals said of its device before it was made
        var said = typeof w.applyStatus === "function" ? lastStatus[String(e.props.sourceNodeId)] : undefined
        for (var key in said)
            w.applyStatus.apply(w, said[key])
        return w
    }

    // What an item made here tells its map (see AbstractDragItem.flatMap): its clicks, its selection,
    // its removal and a change of its size.
    function itemClicked(w) { widgetClicked(w) }
    function itemDoubleClicked(w) { widgetDoubleClicked(w) }
    function itemUnselected(w) { widgetUnselected(w) }
    function itemResized(w) { place(w) }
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
        // the items model takes the document parsed here instead of parsing it again
        itemDocument.setParsedJson(records.length > 0 ? text : "", doc)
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
        if (method === "applyStatus") {
            var node = String(args[1])
            var said = lastStatus[node] || {}
            said[args[0] + "|" + args[2]] = args
            lastStatus[node] = said
        }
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
