import QtQuick 2.15

// The largest size of the source's aspect ratio that fits the display region. A source without a
// picture yet (no positive width and height) has no ratio: it fits as the whole region.
QtObject {
    property size sourceSize: Qt.size(0, 0)
    property size displaySize: Qt.size(0, 0)

    readonly property size fittedSize: {
        var sw = sourceSize.width, sh = sourceSize.height
        var dw = displaySize.width, dh = displaySize.height
        if (!(sw > 0 && sh > 0) || !(dw > 0 && dh > 0))
            return displaySize
        if (sh / sw > dh / dw)
            return Qt.size(dh * sw / sh, dh)
        return Qt.size(dw, dw * sh / sw)
    }
}
