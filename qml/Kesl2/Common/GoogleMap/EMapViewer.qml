import QtQuick 2.15
import QtQuick.Window 2.15
import "../EMap"
import "../BorderResizeControl"
import "../../js/Logger.js" as Logger

// The e-map bound to a receiver, shown beside its marker on the online map: fitted to the free
// space on the marker's far side and above the information panel, joined to the marker by a line,
// draggable, and resized by its edges and corners keeping the picture's proportions.
Item {
    id: root

    readonly property int closeButtonOffset: 5
    readonly property int gpsWindowHeight: 95
    readonly property int gpsWindowOffset: 30
    readonly property int initMapMargin: 10
    readonly property int intiMapGpsOffset: 60
    readonly property int closeButtonSize: 20

    readonly property real mapX: picture.x
    readonly property real mapY: picture.y
    readonly property real mapWidth: picture.implicitWidth * picture.scale
    readonly property real mapHeight: picture.implicitHeight * picture.scale
    readonly property real mapCenterX: mapX + mapWidth / 2
    readonly property real mapCenterY: mapY + mapHeight / 2
    readonly property real mapScale: picture.scale
    readonly property bool mapReady: picture.hasSource
    readonly property bool resizing: core.block !== null
    readonly property rect previewBlock: core.block ? Qt.rect(core.block.x, core.block.y, core.block.width, core.block.height)
                                                    : Qt.rect(0, 0, 0, 0)
    property color borderColor: "#313131"
    property alias mapId: picture.mapId
    readonly property alias map: picture
    // the marker the map is bound to, in this item's coordinates
    readonly property point basePos: core.basePos
    // the smallest the picture may get: a tenth of the screen either way
    readonly property real minimumWidth: Screen.width * picture.minScreenScale
    readonly property real minimumHeight: Screen.height * picture.minScreenScale

    signal widgetClicked(var widgetObj)

    visible: false

    QtObject {
        id: core
        property point basePos: Qt.point(0, 0)
        property bool pending: false
        property var block: null
        property real lastWidth: 0
        property real lastHeight: 0
    }

    function open(mapId, basePos) {
        core.basePos = basePos ? Qt.point(basePos.x, basePos.y) : Qt.point(0, 0)
        core.pending = true
        if (picture.mapId !== String(mapId))
            picture.mapId = String(mapId)
        else if (picture.hasSource)
            _fitAndShow()
    }
    function close() {
        visible = false
        core.pending = false
        core.block = null
        picture.clearWidget()
        picture.mapId = ""
        picture.source = ""
        picture.scale = 1
    }
    function hide() { visible = false }
    function showMapWithPosition(x, y) {
        picture.x = x
        picture.y = y
        visible = true
    }
    function getWidgetObjByID(nodeID) { return picture.getWidgetObjByID(nodeID) }
    function highlightWidgetByID(nodeID) { picture.highlightWidgetByID(nodeID) }

    // The largest scale, in steps of 0.01 from 1, at which `size` stays within `available`: down
    // while too large, else up while the next step still fits.
    function fittingScale(size, available) {
        var k = 100
        if (size <= 0)
            return 1
        if (size * k / 100 > available) {
            while (k > 1 && size * k / 100 > available)
                --k
        } else {
            while (k < 10000 && size * (k + 1) / 100 <= available)
                ++k
        }
        return k / 100
    }
    function availableWidth(base) {
        return base.x < width / 2 ? width - base.x - intiMapGpsOffset : base.x - intiMapGpsOffset
    }
    function availableHeight() {
        return height - gpsWindowOffset - gpsWindowHeight - initMapMargin - closeButtonSize - closeButtonOffset
    }
    // Where the map goes for its scaled size: beside the marker on the side with more room, centred
    // on it vertically, inside the view and above the information panel.
    function placement(base, w, h) {
        var x = base.x < width / 2 ? Math.min(base.x + intiMapGpsOffset, width - w)
                                   : Math.max(base.x - intiMapGpsOffset - w, 0)
        var top = initMapMargin + closeButtonSize + closeButtonOffset
        var bottom = height - gpsWindowOffset - gpsWindowHeight
        var y = Math.max(top, Math.min(base.y - h / 2, bottom - h))
        return Qt.point(x, y)
    }
    function _fitAndShow() {
        core.pending = false
        var base = core.basePos
        var widthScale = fittingScale(picture.implicitWidth, availableWidth(base))
        var heightScale = fittingScale(picture.implicitHeight, availableHeight())
        Logger.info("Adjust emap scale to minimun one: widthScale:" + widthScale + ", heightScale:" + heightScale,
                    "Emap on GoogleMap")
        picture.scale = Math.min(widthScale, heightScale)
        var p = placement(base, mapWidth, mapHeight)
        showMapWithPosition(p.x, p.y)
    }

    // A block from the resize handles: smaller than the minimum both ways sets the smallest scale
    // that keeps the picture at least the minimum size; otherwise the picture fills the block by
    // its larger ratio and moves there.
    function applyBlock(block) {
        var w = picture.implicitWidth, h = picture.implicitHeight
        if (w <= 0 || h <= 0)
            return
        if (block.width < minimumWidth && block.height < minimumHeight) {
            var k = Math.round(picture.scale * 100)
            while (k > 1 && (w * (k - 1) / 100 >= minimumWidth && h * (k - 1) / 100 >= minimumHeight))
                --k
            picture.scale = k / 100
            return
        }
        picture.scale = Math.max(block.width / w, block.height / h)
        picture.x = block.x
        picture.y = block.y
    }

    // A handle moved: the block keeps the picture's proportions and its opposite edge or corner.
    function _resizeBlock(left, top, right, bottom) {
        var ratio = picture.implicitHeight > 0 ? picture.implicitWidth / picture.implicitHeight : 1
        var x0 = mapX, y0 = mapY, x1 = mapX + mapWidth, y1 = mapY + mapHeight
        var nx0 = left === undefined ? x0 : left, ny0 = top === undefined ? y0 : top
        var nx1 = right === undefined ? x1 : right, ny1 = bottom === undefined ? y1 : bottom
        var w = Math.max(1, nx1 - nx0), h = Math.max(1, ny1 - ny0)
        // the edge dragged sets the size; a corner takes the larger change
        if (left === undefined && right === undefined)
            w = h * ratio
        else if (top === undefined && bottom === undefined)
            h = w / ratio
        else if (w / ratio > h)
            h = w / ratio
        else
            w = h * ratio
        var bx = left !== undefined ? x1 - w : x0
        var by = top !== undefined ? y1 - h : y0
        core.block = { x: bx, y: by, width: w, height: h }
    }
    function _releaseBlock() {
        if (core.block)
            applyBlock(core.block)
        core.block = null
    }

    onWidthChanged: _rescalePosition()
    onHeightChanged: _rescalePosition()
    function _rescalePosition() {
        if (core.lastWidth > 0 && core.lastHeight > 0 && width > 0 && height > 0) {
            picture.x = picture.x * width / core.lastWidth
            picture.y = picture.y * height / core.lastHeight
            itemRefresh.restart()
        }
        core.lastWidth = width
        core.lastHeight = height
    }
    Component.onCompleted: {
        core.lastWidth = width
        core.lastHeight = height
    }

    Timer {
        id: itemRefresh
        interval: 1
        onTriggered: picture.updateAllWidgetsCoord()
    }

    // the line from the marker to the near side of the map
    Rectangle {
        id: bindingLine
        objectName: "emapBindingLine"
        readonly property real toX: root.basePos.x < root.mapCenterX ? root.mapX : root.mapX + root.mapWidth
        readonly property real toY: Math.max(root.mapY, Math.min(root.basePos.y, root.mapY + root.mapHeight))
        readonly property real dx: toX - root.basePos.x
        readonly property real dy: toY - root.basePos.y
        x: root.basePos.x
        y: root.basePos.y - height / 2
        width: Math.sqrt(dx * dx + dy * dy)
        height: 2
        color: root.borderColor
        transformOrigin: Item.Left
        rotation: Math.atan2(dy, dx) * 180 / Math.PI
        visible: root.mapReady
    }

    Rectangle {
        id: frame
        objectName: "emapViewerBorder"
        x: root.mapX - 3
        y: root.mapY - 3
        width: root.mapWidth + 6
        height: root.mapHeight + 6
        color: root.borderColor
        visible: root.mapReady
    }

    WidgetMapBase {
        id: picture
        objectName: "emapViewerMap"
        initUseDefaultScale: true
        selfDraggable: true
        widgetPanel: itemLayer
        onXChanged: updateAllWidgetsCoord()
        onYChanged: updateAllWidgetsCoord()
        onHasSourceChanged: if (hasSource && core.pending) root._fitAndShow()
        onWidgetClicked: {
            var type = widgetObj && widgetObj.widgetInfo ? widgetObj.widgetInfo.widgetType : ""
            if (type === "CameraDragItem" || type === "DIDODragItem")
                root.widgetClicked(widgetObj)
        }
    }

    Item {
        id: itemLayer
        objectName: "emapViewerItems"
        anchors.fill: parent
    }

    // the handles along the map's edges, over its items
    Item {
        id: handles
        x: root.mapX
        y: root.mapY
        width: root.mapWidth
        height: root.mapHeight
        visible: root.mapReady
        BorderResizeControl {
            mouseEffectLength: 6
            onMoveTop: root._resizeBlock(undefined, root.mapY + y, undefined, undefined)
            onMoveBottom: root._resizeBlock(undefined, undefined, undefined, root.mapY + height)
            onMoveLeft: root._resizeBlock(root.mapX + x, undefined, undefined, undefined)
            onMoveRight: root._resizeBlock(undefined, undefined, root.mapX + width, undefined)
            onMoveTopLeft: root._resizeBlock(root.mapX + x, root.mapY + y, undefined, undefined)
            onMoveTopRight: root._resizeBlock(undefined, root.mapY + y, root.mapX + width, undefined)
            onMoveBottomLeft: root._resizeBlock(root.mapX + x, undefined, undefined, root.mapY + height)
            onMoveBottomRight: root._resizeBlock(undefined, undefined, root.mapX + width, root.mapY + height)
            onReleased: root._releaseBlock()
        }
    }

    Rectangle {
        objectName: "emapResizePreview"
        visible: root.resizing
        x: root.previewBlock.x
        y: root.previewBlock.y
        width: root.previewBlock.width
        height: root.previewBlock.height
        color: "transparent"
        border.width: 2
        border.color: "#3498db"
    }

    // on a disc of the border's colour: the road map under it is light
    Rectangle {
        width: root.closeButtonSize
        height: root.closeButtonSize
        radius: width / 2
        x: root.mapX + root.mapWidth - width
        y: root.mapY - height - root.closeButtonOffset
        visible: root.mapReady
        color: root.borderColor
        Image {
            anchors.fill: parent
            source: "../../img/btn_window_close.svg"
        }
        MouseArea {
            objectName: "emapViewerCloseButton"
            anchors.fill: parent
            onClicked: root.close()
        }
    }
}
