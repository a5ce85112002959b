import QtQuick 2.15

// What the effects layer of a cell does: which shader shows the frame, whether the video item
// follows the cell's size, and the layer's size. The client settings choose the video item's
// resampling (viewCellResampleType, -1: Qt's own scaling of a plain texture) and its hardware
// acceleration.
QtObject {
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null

    property bool fisheyeActive: false
    property bool stereoActive: false
    property bool multisensorActive: false
    property bool weaveActive: false
    property bool digitalZoomLaunched: false
    property bool originalRatio: false
    property size tileSize: Qt.size(0, 0)
    property size streamSize: Qt.size(0, 0)
    property size stereoOutputSize: Qt.size(0, 0)
    property size fittedSize: Qt.size(0, 0)

    readonly property int viewCellResampleType: {
        var v = clientSettings ? clientSettings.viewCellResampleType : undefined
        return typeof v === "number" && isFinite(v) && v >= 0 ? Math.floor(v) : -1
    }
    readonly property bool viewCellHardwareAcceleration: !!clientSettings && clientSettings.viewCellHardwareAcceleration === true
    readonly property bool useQtDefaultScaling: viewCellResampleType === -1
    readonly property bool noShader: !(fisheyeActive || stereoActive || multisensorActive || weaveActive)
    readonly property bool videoFollowsItemSize: noShader && !digitalZoomLaunched && !useQtDefaultScaling
    // Under digital zoom the layer carries the picture itself: the zoom enlarges what the layer shows.
    readonly property bool plainTextureActive: noShader && (digitalZoomLaunched || useQtDefaultScaling)

    // Under digital zoom the stream's own size; else the fitted or the tile's size.
    readonly property size size: digitalZoomLaunched ? (stereoActive ? stereoOutputSize : streamSize)
                                                     : (originalRatio ? fittedSize : tileSize)
}
