import QtQuick 2.15
import Kesl2.Items 1.0
import "."

// The map canvas of the views: the picture with its items in a holder that pans and tilts.
//
//   WidgetMap { mapId: "/Campus/Parking"; translateXValue: 20; onWidgetClicked: ... }
//
// A new picture starts centred at the zoom it opens at, 30 pixels left of the middle and 80 up,
// then moved as little as needed for every item, marker and name, to be seen whole and clear of
// what floats over the view's corner (`keepClear`); getLocation() and setLocation() keep and
// restore where the user left it (position, zoom, tilt). Shows the empty-map illustration while
// the map has no picture.
Rectangle {
    id: root
    property bool configMode: false
    property string mapName: ""
    readonly property alias map: picture
    property alias mapId: picture.mapId
    property alias translateXValue: holder.translateXValue
    property alias translateZValue: holder.translateZValue
    property alias imageScale: picture.scale
    readonly property alias widgetList: picture.widgetList
    readonly property alias holder: holder
    // what floats over the view (the map selector), in the view's coordinates: the opening view
    // keeps the items out from under it
    property rect keepClear: Qt.rect(0, 0, 0, 0)
    // how far the opening view keeps the items from its edges and from `keepClear`
    property real openingInset: 8

    signal widgetClicked(var widgetObj)
    signal widgetDoubleClicked(var widgetObj)
    signal widgetSelected(var widgetObj)
    signal widgetUnselected(var widgetObj)
    signal widgetsReady()
    signal allWidgetsCoordChanged()
    signal dragStarted(var mouse)
    signal dragEnded()
    signal pressed()
    signal positionChanged(var mouse)

    color: "#1e2124"
    clip: true

    function updateAllWidgetsCoord() { picture.updateAllWidgetsCoord() }
    function clearWidget(specificWidget) { picture.clearWidget(specificWidget) }
    function getWidgetObjByID(nodeID) { return picture.getWidgetObjByID(nodeID) }
    function highlightWidgetByID(nodeID) { picture.highlightWidgetByID(nodeID) }

    function getLocation() {
        return { slope: holder.translateXValue, x: holder.contentX, y: holder.contentY, zoom: picture.scale }
    }

    // Restores a location of getLocation(); nothing before the picture is there or for a location
    // that was never moved (x and y both 0).
    function setLocation(location) {
        if (!location || !picture.hasSource || (!location.x && !location.y))
            return false
        if (typeof location.zoom === "number" && location.zoom > 0)
            picture.scale = location.zoom
        if (typeof location.slope === "number")
            holder.translateXValue = location.slope
        holder.contentX = location.x
        holder.contentY = location.y
        opening.pending = false
        return true
    }

    // Items and fields of view well outside the view are hidden, so that a frame draws only what
    // can be seen (a map may hold a thousand items), and a large map's items not made yet are made
    // as the view comes near them. A tilted view shows everything: what it shows is no longer a
    // rectangle of the content. One native pass over the items; a field of view hidden this way
    // is still drawn by its layer, whose triangles then stay as they were while the view pans.
    property real cullMargin: 100
    // where the view was at the last pass
    property point culledAt: Qt.point(NaN, NaN)
    function cull() {
        culledAt = Qt.point(holder.contentX, holder.contentY)
        var all = holder.translateXValue !== 0 || holder.translateZValue !== 0
        var keep = all ? Qt.rect(0, 0, 0, 0)
                       : Qt.rect(holder.contentX - cullMargin, holder.contentY - cullMargin,
                                 holder.width + 2 * cullMargin, holder.height + 2 * cullMargin)
        // what can come into view before the next pass (the view moves less than half the
        // margin between passes)
        var m = cullMargin / 2
        picture.makeArea = all ? Qt.rect(0, 0, 0, 0)
                               : Qt.rect(holder.contentX - m, holder.contentY - m, holder.width + 2 * m, holder.height + 2 * m)
        if (picture.widgetList.length < picture.itemCount)
            picture.makeItemsNear(picture.makeArea)
        var zoom = picture.scale * (picture.implicitWidth > 0 ? picture.width / picture.implicitWidth : 1)
        ItemCulling.cull(picture.widgetList, keep, zoom)
    }
    // Panning passes again only once the view has moved half the margin: whatever was hidden lay
    // more than the margin outside, so none of it can have come into view yet. A pan then shows
    // and hides items (and redraws the fields of view) every few steps, not at every step.
    function cullAfterMove() {
        if (Math.abs(holder.contentX - culledAt.x) < cullMargin / 2 && Math.abs(holder.contentY - culledAt.y) < cullMargin / 2)
            return
        cull()
    }
    onWidthChanged: cull()
    onHeightChanged: cull()

    function centre() {
        holder.contentX = holder.margin.x + picture.width * picture.scale / 2 - holder.width / 2 + 30
        holder.contentY = holder.margin.y + picture.height * picture.scale / 2 - holder.height / 2 + 80
    }

    // The opening view of a map, once both its picture and its items are in: the picture centred at
    // the zoom the items' document gave it (the picture alone comes at zoom 1, and the saved zoom
    // shrinks it towards its top-left corner), then moved the least that shows every item whole.
    // Items at the picture's edge stand out of it by half their width or their whole height (the
    // foot is on the anchor): centring the picture alone cuts them at the view's edge. A map
    // whose items do not fit in the view one way keeps the centred position that way; a tilted
    // view keeps it too. A location given, or the user moving the view, ends the opening.
    QtObject {
        id: opening
        property bool pending: false
        property bool itemsIn: false
    }
    onMapIdChanged: {
        opening.pending = true
        opening.itemsIn = false
    }
    function open() {
        if (!opening.pending || !opening.itemsIn || !picture.hasSource)
            return
        opening.pending = false
        centre()
        if (holder.translateXValue !== 0 || holder.translateZValue !== 0)
            return
        var boxes = []
        for (var i = 0; i < picture.widgetList.length; ++i) {
            var w = picture.widgetList[i]
            if (w.width > 0 && w.height > 0)
                boxes.push({ x: w.x, y: w.y, right: w.x + w.width, bottom: w.y + w.height })
        }
        if (boxes.length === 0)
            return
        var d = openingInset
        // the boxes as the view shows them, moved by (dx, dy)
        var shown = function (dx, dy) {
            return boxes.map(function (b) {
                return { x: b.x - holder.contentX + dx, y: b.y - holder.contentY + dy,
                         right: b.right - holder.contentX + dx, bottom: b.bottom - holder.contentY + dy }
            })
        }
        var extent = function (list) {
            return list.reduce(function (e, b) {
                return { x: Math.min(e.x, b.x), y: Math.min(e.y, b.y), right: Math.max(e.right, b.right),
                         bottom: Math.max(e.bottom, b.bottom) }
            })
        }
        // the least move that brings [lo, hi] into [d, size - d]; none when it cannot fit
        var into = function (lo, hi, size) {
            if (hi - lo > size - 2 * d)
                return 0
            return lo < d ? d - lo : (hi > size - d ? size - d - hi : 0)
        }
        var e = extent(shown(0, 0))
        var dx = into(e.x, e.right, holder.width), dy = into(e.y, e.bottom, holder.height)
        var k = keepClear
        var under = function (list) {
            return k.width > 0 && k.height > 0 && list.some(function (b) {
                return b.x < k.x + k.width + d && b.right > k.x - d && b.y < k.y + k.height + d && b.bottom > k.y - d
            })
        }
        var list = shown(dx, dy)
        if (under(list)) {
            // down below it, or else right of it, if the items still fit in the view that way
            var hit = list.filter(function (b) { return under([b]) })
            var inside = function (mx, my) {
                var moved = shown(dx + mx, dy + my), f = extent(moved)
                return f.x >= d && f.right <= holder.width - d && f.y >= d && f.bottom <= holder.height - d && !under(moved)
            }
            var down = k.y + k.height + d - extent(hit).y, right = k.x + k.width + d - extent(hit).x
            if (inside(0, down))
                dy += down
            else if (inside(right, 0))
                dx += right
        }
        holder.contentX -= dx
        holder.contentY -= dy
    }

    Pseudo3DItem {
        id: holder
        anchors.fill: parent
        contentSize: Qt.size(picture.width * picture.scale, picture.height * picture.scale)
        onMovementStarted: {
            opening.pending = false
            root.dragStarted(null)
        }
        onMovementEnded: root.dragEnded()
        onContentXChanged: {
            root.cullAfterMove()
            root.allWidgetsCoordChanged()
        }
        onContentYChanged: {
            root.cullAfterMove()
            root.allWidgetsCoordChanged()
        }
        onTranslateXValueChanged: root.cull()
        onTranslateZValueChanged: root.cull()

        WidgetMapBase {
            id: picture
            x: holder.margin.x
            y: holder.margin.y
            editable: root.configMode
            widgetPanel: panel
            onHasSourceChanged: {
                if (!hasSource)
                    return
                root.centre()
                root.open()
            }
            onWidgetClicked: root.widgetClicked(widgetObj)
            onWidgetDoubleClicked: root.widgetDoubleClicked(widgetObj)
            onWidgetSelected: root.widgetSelected(widgetObj)
            onWidgetUnselected: root.widgetUnselected(widgetObj)
            onPicturePressed: root.pressed()
            onPicturePositionChanged: root.positionChanged(mouse)
            onWidgetsReady: {
                opening.itemsIn = true
                root.open()
                root.cull()
                root.widgetsReady()
            }
            onAllWidgetsCoordChanged: {
                root.cull()
                root.allWidgetsCoordChanged()
            }
        }
        // the items, unscaled, over the picture
        Item {
            id: panel
            objectName: "widgetPanel"
            width: holder.contentWidth
            height: holder.contentHeight
        }
    }

    Image {
        objectName: "emptyMap"
        anchors.centerIn: parent
        visible: !picture.hasSource
        source: "../../img/illustration_settings_emap_empty.svg"
    }
}
