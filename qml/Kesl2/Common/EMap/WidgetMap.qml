import QtQuick 2.15
import Kesl2.Items 1.0
import "."

// The map canvas of the views: the picture with its items in a holder that pans and tilts.
//
//   WidgetMap { mapId: "/Campus/Parking"; translateXValue: 20; onWidgetClicked: ... }
//
// A new picture starts centred, 30 pixels left of the middle and 80 up; getLocation() and
// setLocation() keep and restore where the user left it (position, zoom, tilt). Shows the
// empty-map illustration while the map has no picture.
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

    Pseudo3DItem {
        id: holder
        anchors.fill: parent
        contentSize: Qt.size(picture.width * picture.scale, picture.height * picture.scale)
        onMovementStarted: root.dragStarted(null)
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
            onHasSourceChanged: if (hasSource) root.centre()
            onWidgetClicked: root.widgetClicked(widgetObj)
            onWidgetDoubleClicked: root.widgetDoubleClicked(widgetObj)
            onWidgetSelected: root.widgetSelected(widgetObj)
            onWidgetUnselected: root.widgetUnselected(widgetObj)
            onPicturePressed: root.pressed()
            onPicturePositionChanged: root.positionChanged(mouse)
            onWidgetsReady: {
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
