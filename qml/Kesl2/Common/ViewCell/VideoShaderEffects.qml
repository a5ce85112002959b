import QtQuick 2.15
import QtQuick.Window 2.15
import QtQml 2.15
import "../../KorvQuick/KvViewCell"
import "../../js/Layout.js" as Layout
import "../ViewCellCoverGroup/ViewCellFisheyeWidget"
import "../ViewCellCoverGroup/ViewCellMultisensorWidget"

// The effects layer between a camera tile's decoded video and the cell's widgets: it shows the
// frame plainly, through Qt's scaling, fisheye-dewarped, multi-sensor-unwarped, stereo-corrected or
// woven from two stacked fields, sizes itself (the tile, the fitted picture or, under digital
// zoom, the stream), hosts the analytics overlay and keeps the fisheye and multi-sensor layouts.
// It sets the tile's video sizing, resampling and hardware acceleration.
Item {
    id: root

    property Item viewCell: null
    property bool originalRatio: false
    property bool digitalZoomLaunched: false
    property size fittedSize: Qt.size(0, 0)
    property bool showVCARules: true
    property bool showMotionWindows: true
    property bool showRuleName: true
    property bool showCellMotion: true
    property bool showTrackingBlock: true
    property bool showExclusiveArea: true
    // While set, a camera's overlay is not made yet (its owner holds it back with the rest of its
    // widgets while streams start); it reads the rules and records there are once it is made.
    property bool overlayHeldBack: false
    // Made in the window's idle time between frames rather than at once (see the owner's widgets).
    property bool overlayInIdleTime: false

    readonly property string fisheyeLayoutName: fisheyeCover.item ? fisheyeCover.item.layoutName
                                                                  : (core.isFisheye ? "1O" : "")
    readonly property string multisensorLayoutName: multisensorCover.item ? multisensorCover.item.layoutName : ""
    readonly property alias videoFollowsItemSize: logic.videoFollowsItemSize
    readonly property alias viewCellResampleType: logic.viewCellResampleType
    readonly property alias viewCellHardwareAcceleration: logic.viewCellHardwareAcceleration
    readonly property alias logic: logic

    signal requireSelectedCell()
    signal setDragNDropCellInfo(int x, int y)
    signal destroyDragNDropCellItem()
    signal createAndDraggingDNDCellItemIfNotInCell(int x, int y)

    width: logic.size.width
    height: logic.size.height

    function setFisheyeLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked) {
        if (core.loadFisheyeCover(name))
            fisheyeCover.item.setLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked)
    }
    function getFisheyeLayoutInfo() {
        if (fisheyeCover.item)
            return fisheyeCover.item.getLayoutInfo()
        return { isLinked: false, isPanorama: false, layoutName: "1O", originalIdx: 0, panLocList: [0],
                 scheme: Layout.getLayout_1x1(), tiltLocList: [0], zoomValueList: [1] }
    }
    function setFisheyeLayoutInfo(info) {
        if (core.loadFisheyeCover(info && info.layoutName))
            fisheyeCover.item.setLayoutInfo(info)
    }
    function toggleFisheyeAutoPan() { if (fisheyeCover.item) fisheyeCover.item.toggleAutoPan() }
    function setFisheyeAutoPanSpeed(speed) { if (fisheyeCover.item) fisheyeCover.item.setAutoPanSpeed(speed) }
    function getPPTZParameter(rect) {
        if (!core.isFisheye)
            return {}
        fisheyeCover.active = true
        return fisheyeCover.item.getPPTZParameter(rect)
    }
    function setMultisensorLayoutScheme(name, cellNum, cellRect, panoramaIdx) {
        if (core.loadCover(multisensorCover, core.isMultisensor, name))
            multisensorCover.item.setLayoutScheme(name, cellNum, cellRect, panoramaIdx)
    }
    function getMultisensorLayoutInfo() { return multisensorCover.item ? multisensorCover.item.getLayoutInfo() : {} }
    function setMultisensorLayoutInfo(info) {
        if (core.loadCover(multisensorCover, core.isMultisensor, info && info.layoutName))
            multisensorCover.item.setLayoutInfo(info)
    }

    // Whether a shown dewarp cover lies under a point of the layer (it takes the mouse there).
    function coverAt(point) {
        var cover = fisheyeCover.item && fisheyeCover.visible ? fisheyeCover.item
                  : multisensorCover.item && multisensorCover.visible ? multisensorCover.item : null
        return !!cover && point.x >= 0 && point.y >= 0 && point.x < width && point.y < height
    }

    QtObject {
        id: core
        readonly property bool isFisheye: !!root.viewCell && root.viewCell.isFisheye === true
        readonly property bool isMultisensor: !!root.viewCell && root.viewCell.isMultisensor === true
        readonly property bool shown: !!root.viewCell && (root.viewCell.playState === KvViewCellPlayState.playing
                                                          || root.viewCell.playState === KvViewCellPlayState.paused)
        readonly property Item output: root.viewCell ? root.viewCell.videoOutput : null

        // "1O" (the picture as it comes), "1P" (one panorama) and no name are the plain layouts:
        // they unload the cover; any other name loads it. Cameras without the feature keep none.
        function loadCover(loader, supported, name) {
            if (!supported)
                return false
            if (!name || name === "1O" || name === "1P") {
                loader.active = false
                return false
            }
            loader.active = true
            return true
        }

        // Every display mode of a fisheye camera, the whole circle and the panorama among them,
        // lives in the cover once one was chosen: the changes between them are animated there.
        // No name unloads it (the picture as it comes).
        function loadFisheyeCover(name) {
            fisheyeCover.active = isFisheye && !!name
            return fisheyeCover.active
        }

        onIsFisheyeChanged: if (!isFisheye) fisheyeCover.active = false
        onIsMultisensorChanged: if (!isMultisensor) multisensorCover.active = false
    }

    VideoShaderEffectsLogic {
        id: logic
        fisheyeActive: fisheyeCover.active
        stereoActive: stereo.active
        multisensorActive: multisensorCover.active
        weaveActive: weave.active
        digitalZoomLaunched: root.digitalZoomLaunched
        originalRatio: root.originalRatio
        tileSize: root.viewCell ? Qt.size(root.viewCell.width, root.viewCell.height) : Qt.size(0, 0)
        streamSize: core.output ? Qt.size(core.output.width, core.output.height) : Qt.size(0, 0)
        stereoOutputSize: stereo.item ? stereo.item.outputSize : Qt.size(0, 0)
        fittedSize: root.fittedSize
    }

    Binding {
        target: root.viewCell
        when: !!root.viewCell
        property: "videoFollowsItemSize"
        value: logic.videoFollowsItemSize
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: root.viewCell
        when: !!root.viewCell && logic.viewCellResampleType >= 0
        property: "resampleType"
        value: logic.viewCellResampleType
        restoreMode: Binding.RestoreBindingOrValue
    }
    Binding {
        target: root.viewCell
        when: !!root.viewCell
        property: "hardwareAcceleration"
        value: logic.viewCellHardwareAcceleration ? 1 : 0
        restoreMode: Binding.RestoreBindingOrValue
    }

    Loader {
        id: fisheyeCover
        objectName: "fisheyeCover"
        anchors.fill: parent
        active: false
        visible: core.shown
        sourceComponent: ViewCellFisheyeCover {
            srcItem: core.output
            resolution: root.viewCell.resolution
            fisheyeInfo: root.viewCell.fisheyeInfo
            onRequireSelectedCell: root.requireSelectedCell()
            onSetDragNDropCellInfo: root.setDragNDropCellInfo(x, y)
            onCreateAndDraggingDNDCellItemIfNotInCell: root.createAndDraggingDNDCellItemIfNotInCell(x, y)
            onDestroyDragNDropCellItem: root.destroyDragNDropCellItem()
        }
    }

    Loader {
        id: stereo
        objectName: "stereoEffect"
        anchors.fill: parent
        active: !!root.viewCell && root.viewCell.isStereoCamera === true
        sourceComponent: BeautyFistShaderEffect {
            srcItem: core.output
            resolution: root.viewCell.resolution
            stereoCameraInfo: root.viewCell.stereoCameraInfo
        }
    }

    Loader {
        id: multisensorCover
        objectName: "multisensorCover"
        anchors.fill: parent
        active: false
        visible: core.shown
        sourceComponent: ViewCellMultisensorCover {
            srcItem: core.output
            resolution: root.viewCell.resolution
            multisensorInfo: root.viewCell.multisensorInfo
            deviceAngleInfo: root.viewCell.deviceAngleInfo
            onRequireSelectedCell: root.requireSelectedCell()
            onSetDragNDropCellInfo: root.setDragNDropCellInfo(x, y)
            onCreateAndDraggingDNDCellItemIfNotInCell: root.createAndDraggingDNDCellItemIfNotInCell(x, y)
            onDestroyDragNDropCellItem: root.destroyDragNDropCellItem()
        }
    }

    Loader {
        id: weave
        objectName: "weaveEffect"
        anchors.fill: parent
        active: !!root.viewCell && !!root.viewCell.fieldMode
        sourceComponent: WeaveShaderEffect { srcItem: core.output }
    }

    // The plain picture of Qt's scaling. The video item draws it itself where the layer lies (the
    // tile scales it there): a texture of its own would cost every cell a render pass more in every
    // frame for the same picture. Under digital zoom the zoom draws this layer, so the layer
    // carries the picture in a texture at the stream's size, and the zoom enlarges the whole
    // picture. A layer that is no sibling of its tile (their coordinates differ) takes the texture too.
    Binding {
        target: root.viewCell
        when: !!root.viewCell && plainTexture.active && plainTexture.inPlace
        property: "videoShownRect"
        value: Qt.rect(root.x - root.viewCell.x, root.y - root.viewCell.y, root.width, root.height)
        restoreMode: Binding.RestoreBindingOrValue
    }
    Loader {
        id: plainTexture
        objectName: "plainTexture"
        readonly property bool inPlace: !root.digitalZoomLaunched && !!root.viewCell && root.parent === root.viewCell.parent
        anchors.fill: parent
        active: logic.plainTextureActive && !!core.output
        sourceComponent: inPlace ? null : offscreenTexture
    }
    Component {
        id: offscreenTexture
        ShaderEffectSource {
            sourceItem: core.output
            hideSource: true
            // Drawn no larger than it is shown (nor than the stream): the video item's picture is
            // scaled once, into the texture.
            textureSize: core.output ? Qt.size(Math.ceil(Math.min(width, core.output.width) * Screen.devicePixelRatio),
                                               Math.ceil(Math.min(height, core.output.height) * Screen.devicePixelRatio))
                                     : Qt.size(0, 0)
        }
    }

    Loader {
        id: overlay
        objectName: "overlay"
        parent: fisheyeCover.item && fisheyeCover.item.textureItem ? fisheyeCover.item.textureItem : root
        anchors.fill: parent
        active: !!root.viewCell && root.viewCell.isEmpty !== true && !root.overlayHeldBack
        asynchronous: root.overlayInIdleTime
        sourceComponent: DrawMotionCanvas {
            videoOutput: core.output
            rules: root.viewCell.rules
            jsonRules: root.viewCell.jsonRules
            metadata: root.viewCell.metadata
            metj: root.viewCell.metj
            humanDetectionArea: root.viewCell.humanDetectionArea
            motionDetectionAlerts: root.showMotionWindows ? root.viewCell.motionDetectionAlerts : undefined
            showAnalyticRules: root.showVCARules ? undefined : ""
            showRuleName: root.showRuleName
            showCellMotion: root.showCellMotion
            showTrackingBlock: root.showTrackingBlock
            showExclusiveArea: root.showExclusiveArea
        }
    }
}
