import QtQuick 2.15

// A speech bubble around `target` with a pointer whose tip is startPoint. With orientation
// Qt.AlignLeft the bubble lies right of the start point, with Qt.AlignRight left of it; with
// neither it is a plain rectangle from the start point. The pointer meets the bubble's side at
// arrowPosRatio of its height and joins it between connectTopPosRatio and connectBottomPosRatio.
// A top ratio below the bottom one is refused with an error line; the old drawing stays.
Canvas {
    id: root

    property Item target: null
    property int orientation: 0
    property point startPoint: Qt.point(0, 0)
    property size arrowSize: Qt.size(10, 10)
    property real arrowPosRatio: 0.5
    property real connectTopPosRatio: 0.4
    property real connectBottomPosRatio: 0.6
    property real margins: 8
    property real lineWidth: 1
    property color borderColor: "#3e3333"
    property color backgroundColor: "#fcfcb2"
    readonly property alias bottomR: core.bottomR

    readonly property real bubbleWidth: (target ? target.width : 0) + 2 * margins
    readonly property real bubbleHeight: (target ? target.height : 0) + 2 * margins

    width: bubbleWidth + (orientation === Qt.AlignLeft || orientation === Qt.AlignRight ? arrowSize.width : 0) + lineWidth
    height: bubbleHeight + lineWidth

    QtObject {
        id: core
        property real top: 0.4
        property real bottom: 0.6
        property point bottomR: Qt.point(0, 0)

        // Position of the bubble's top-left corner in the parent, from the start point.
        function placeBubble() {
            var a = root.orientation === Qt.AlignLeft || root.orientation === Qt.AlignRight ? root.arrowSize.width : 0
            var bx = root.orientation === Qt.AlignRight ? root.startPoint.x - a - root.bubbleWidth
                                                        : root.startPoint.x + a
            var by = root.orientation === Qt.AlignLeft || root.orientation === Qt.AlignRight
                    ? root.startPoint.y - root.bubbleHeight * root.arrowPosRatio : root.startPoint.y
            root.x = root.orientation === Qt.AlignRight ? bx : root.startPoint.x
            root.y = by
            bottomR = Qt.point(bx + root.bubbleWidth, by + root.bubbleHeight)
        }
    }

    function _accept(top, bottom, message) {
        if (top > bottom) {
            console.log(message)
            return false
        }
        core.top = top
        core.bottom = bottom
        return true
    }

    onConnectTopPosRatioChanged: {
        if (_accept(connectTopPosRatio, core.bottom,
                    "[ERROR]: connectTopPosRatio cannot larger than connectBottomPosRatio."))
            requestPaint()
    }
    onConnectBottomPosRatioChanged: {
        if (_accept(core.top, connectBottomPosRatio,
                    "[ERROR]: connectBottomPosRatio cannot smaller than connectTopPosRatio."))
            requestPaint()
    }
    onStartPointChanged: { core.placeBubble(); requestPaint() }
    onOrientationChanged: { core.placeBubble(); requestPaint() }
    onArrowPosRatioChanged: { core.placeBubble(); requestPaint() }
    onBubbleWidthChanged: { core.placeBubble(); requestPaint() }
    onBubbleHeightChanged: { core.placeBubble(); requestPaint() }
    onTargetChanged: {
        if (target) {
            target.parent = root
            target.x = Qt.binding(function () {
                return (root.orientation === Qt.AlignLeft ? root.arrowSize.width : 0) + root.margins + root.lineWidth / 2
            })
            target.y = Qt.binding(function () { return root.margins + root.lineWidth / 2 })
        }
        core.placeBubble()
        requestPaint()
    }

    onPaint: {
        var ctx = getContext("2d")
        ctx.reset()
        ctx.lineWidth = lineWidth
        ctx.strokeStyle = borderColor
        ctx.fillStyle = backgroundColor
        var h = lineWidth / 2
        var a = orientation === Qt.AlignLeft || orientation === Qt.AlignRight ? arrowSize.width : 0
        var left = (orientation === Qt.AlignLeft ? a : 0) + h
        var right = left + bubbleWidth
        var top = h, bottom = h + bubbleHeight
        var joinTop = top + bubbleHeight * core.top
        var joinBottom = top + bubbleHeight * core.bottom
        var tipY = top + bubbleHeight * arrowPosRatio
        ctx.beginPath()
        if (orientation === Qt.AlignLeft) {
            ctx.moveTo(h, tipY)
            ctx.lineTo(left, joinTop)
            ctx.lineTo(left, top)
            ctx.lineTo(right, top)
            ctx.lineTo(right, bottom)
            ctx.lineTo(left, bottom)
            ctx.lineTo(left, joinBottom)
        } else if (orientation === Qt.AlignRight) {
            ctx.moveTo(right + a, tipY)
            ctx.lineTo(right, joinBottom)
            ctx.lineTo(right, bottom)
            ctx.lineTo(left, bottom)
            ctx.lineTo(left, top)
            ctx.lineTo(right, top)
            ctx.lineTo(right, joinTop)
        } else {
            ctx.rect(left, top, bubbleWidth, bubbleHeight)
        }
        ctx.closePath()
        ctx.fill()
        ctx.stroke()
    }

    Component.onCompleted: {
        _accept(connectTopPosRatio, connectBottomPosRatio,
                "[ERROR]: connectTopPosRatio cannot larger than connectBottomPosRatio.")
        core.placeBubble()
    }
}
