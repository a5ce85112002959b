import QtQuick 2.15
import "../KvIconTextButton"
import "."
import "RoundCornerShape.js" as Shape

// An icon-and-text button with chosen rounded corners, drawn on canvases (fill and the
// hover/press foreground).
KvIconTextButton {
    id: root

    property real radius: KvRoundCornerButtonAppearance.radius
    property int roundCornerOrientation: orientation.all
    readonly property QtObject orientation: QtObject {
        readonly property int none: 0
        readonly property int topLeft: 1
        readonly property int topRight: 2
        readonly property int bottomLeft: 4
        readonly property int bottomRight: 8
        readonly property int all: 15
    }

    style: KvIconTextButtonStyle {
        background: Canvas {
            id: fillCanvas
            objectName: "roundCornerBackground"
            opacity: control.enabled ? 1 : control.disabledOpacity
            // repainted when the colour, the corners, the text or the size change
            readonly property color fillColor: control.enabled ? control.buttonColor : control.disabledColor
            readonly property int corners: control.roundCornerOrientation
            readonly property real cornerRadius: control.radius
            readonly property string label: control.text
            onFillColorChanged: requestPaint()
            onCornersChanged: requestPaint()
            onCornerRadiusChanged: requestPaint()
            onLabelChanged: requestPaint()
            onWidthChanged: requestPaint()
            onHeightChanged: requestPaint()
            onPaint: Shape.fill(getContext("2d"), 0, 0, width, height, cornerRadius, corners, fillColor)
        }
    }

    foreground: Canvas {
        id: cover
        width: root.width
        height: root.height
        visible: root.pressed || root.hovered
        readonly property color coverColor: root.pressed ? root.pressedColor : root.hoveredColor
        onCoverColorChanged: requestPaint()
        onVisibleChanged: requestPaint()
        onPaint: Shape.fill(getContext("2d"), 0, 0, width, height, root.radius, root.roundCornerOrientation,
                            coverColor)
    }
}
