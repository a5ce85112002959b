import QtQuick 2.15
import "."

// The product's tooltip: a pale box with wrapped text, an optional icon and an arrow pointing at a
// spot (arrowX, arrowY in the parent). arrowDirection names the side of the spot the box lies on;
// the box places itself from the spot, so callers move the spot, never the box. Hides itself after
// autoDisappearInterval and when it loses the active focus.
Rectangle {
    id: root

    readonly property QtObject direct: QtObject {
        readonly property int right: 0
        readonly property int up: 1
        readonly property int left: 2
        readonly property int down: 3
        readonly property int none: 4
    }

    property int arrowX: 0
    property int arrowY: 0
    property int arrowDirection: direct.none
    property int arrowSpace: 0
    property bool showArrow: true
    property real maxPanelWidth: 220
    property real textMargin: 14
    property real minHeight: 30
    property bool enableAutoDisappear: true
    property alias autoDisappearInterval: disappear.interval
    readonly property bool exceedMaxWidth: core.oneLineWidth + core.reserved > maxPanelWidth

    property alias text: txt.text
    property alias font: txt.font
    property alias txtInfo: txt
    property alias icon: iconImg
    property alias timerDisappear: disappear

    color: "#fcfcb2"
    border.color: "#3e3333"
    radius: KvTipAppearance.radius

    width: Math.min(core.oneLineWidth + core.reserved, maxPanelWidth)
    height: Math.max(txt.paintedHeight + core.verticalOffset, minHeight)
    x: core.boxX()
    y: core.boxY()

    function show() {
        if (enableAutoDisappear)
            disappear.restart()
        arrow.requestPaint()
        visible = true
    }

    function hide() {
        disappear.stop()
        visible = false
    }

    function setVerticalOffset(offset) {
        core.verticalOffset = offset
    }

    onActiveFocusChanged: {
        if (!activeFocus && visible)
            hide()
    }

    QtObject {
        id: core
        readonly property real triangleWidth: 4
        readonly property real triangleHeight: 9
        readonly property real iconMargin: 5
        readonly property bool hasIcon: iconImg.source != ""
        readonly property real iconSpace: hasIcon ? iconImg.width + 2 * iconMargin : 0
        readonly property real reserved: 2 * root.textMargin + iconSpace
        // the Text's implicit width is its one-line width, whatever width it wraps to
        readonly property real oneLineWidth: Math.ceil(txt.implicitWidth)
        property real verticalOffset: 16

        function boxX() {
            var t = triangleWidth
            switch (root.arrowDirection) {
            case root.direct.right: return root.arrowX + root.arrowSpace + t
            case root.direct.left: return root.arrowX - root.width - root.arrowSpace - t
            case root.direct.up:
            case root.direct.down: return root.arrowX - root.width / 2
            default: return root.arrowX
            }
        }
        function boxY() {
            var t = triangleWidth
            switch (root.arrowDirection) {
            case root.direct.right:
            case root.direct.left: return root.arrowY - root.height / 2
            case root.direct.up: return root.arrowY - root.height - root.arrowSpace - t
            case root.direct.down: return root.arrowY + root.arrowSpace + t
            default: return root.arrowY
            }
        }
        // Centre of the arrow on the side facing the spot, and its turn from pointing left.
        function arrowCentre() {
            var t = triangleWidth
            switch (root.arrowDirection) {
            case root.direct.right: return Qt.point(-t / 2, root.height / 2)
            case root.direct.left: return Qt.point(root.width + t / 2, root.height / 2)
            case root.direct.up: return Qt.point(root.width / 2, root.height + t / 2)
            default: return Qt.point(root.width / 2, -t / 2)
            }
        }
        function arrowRotation() {
            switch (root.arrowDirection) {
            case root.direct.up: return -90
            case root.direct.down: return 90
            case root.direct.left: return 180
            default: return 0
            }
        }
    }

    Image {
        id: iconImg
        objectName: "tipIcon"
        visible: core.hasIcon
        x: core.iconMargin
        anchors.verticalCenter: parent.verticalCenter
    }

    Text {
        id: txt
        objectName: "tipText"
        x: root.textMargin + core.iconSpace
        width: root.width - core.reserved
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: "#262a33"
        font.pixelSize: 14
    }

    Canvas {
        id: arrow
        objectName: "tipArrow"
        width: core.triangleWidth
        height: core.triangleHeight
        visible: root.showArrow && root.arrowDirection !== root.direct.none
        x: core.arrowCentre().x - width / 2
        y: core.arrowCentre().y - height / 2
        rotation: core.arrowRotation()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.fillStyle = root.color
            ctx.beginPath()
            ctx.moveTo(width, 0)
            ctx.lineTo(0, height / 2)
            ctx.lineTo(width, height)
            ctx.closePath()
            ctx.fill()
        }
    }

    Timer {
        id: disappear
        interval: 6000
        onTriggered: root.hide()
    }
}
