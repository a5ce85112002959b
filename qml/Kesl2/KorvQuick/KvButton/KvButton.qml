import QtQuick 2.15
import QtQuick.Controls 1.4
import "."
import "../KvTip"
import "../js/Util.js" as KvUtil
import "Button/KvButton.js" as TipCtrl

// The base of every button: the product's colours, a disabled look that also swallows the mouse,
// a keyboard-focus border (never after a mouse press), a hover/press foreground, double-click and
// a tooltip shown after the pointer rests on the button.
Button {
    id: root

    property bool enabledKeys: false
    property int radius: KvButtonAppearance.radius
    property int borderWidth: KvButtonAppearance.borderWidth
    property color borderColor: KvButtonAppearance.borderColor
    property color buttonColor: KvButtonAppearance.buttonColor
    property color disabledColor: KvButtonAppearance.disabledColor
    property real disabledOpacity: KvButtonAppearance.disabledOpacity
    property color hoveredColor: KvButtonAppearance.hoveredColor
    property color pressedColor: KvButtonAppearance.pressedColor
    property color highlightColor: KvButtonAppearance.highlightColor
    property int buttonTypeEnum: Qt.LeftButton
    property size iconSourceSize
    property KvButtonTipProp tooltip: KvButtonTipProp { host: KvUtil.findRoot(root) }
    property Component foreground: null

    // set by the keyboard focus, cleared by any mouse press: only Tab shows the focus border
    property bool focusByKeyboard: false
    // the item the foreground component made (read by the style)
    property Item foregroundItem: null


    signal doubleClicked()
    // the hover tip has been made and shown (it goes away by itself)
    signal tooltipShown(var tipObj)

    activeFocusOnTab: false
    activeFocusOnPress: true
    focus: activeFocus
    style: KvButtonStyle {}

    Keys.enabled: enabledKeys

    function hideTip() {
        tipTimer.stop()
        TipCtrl.removeTip()
    }

    function isForegroundVisible() {
        return foregroundItem !== null && foregroundItem.visible
    }

    function setAcceptedButtons(buttons) {
        __behavior.acceptedButtons = buttons
    }

    onActiveFocusChanged: focusByKeyboard = activeFocus

    // Cut off in Component.onDestruction, so hover lost while the page is torn down calls nothing.
    Connections {
        id: hoverWatch
        target: root
        function onHoveredChanged() {
            if (root.hovered && root.tooltip.text !== "")
                tipTimer.restart()
            else
                root.hideTip()
        }
    }
    onEnabledChanged: if (!enabled) hideTip()

    Connections {
        target: root.__behavior
        function onPressed(mouse) {
            root.buttonTypeEnum = mouse.button
            root.focusByKeyboard = false
            root.hideTip()
        }
        function onDoubleClicked() { root.doubleClicked() }
    }

    Timer {
        id: tipTimer
        objectName: "kvButtonTipTimer"
        interval: 1000
        onTriggered: {
            var tip = TipCtrl.createAndShowTip(root, tipComponent, root.__behavior)
            if (tip)
                root.tooltipShown(tip)
        }
    }

    Component {
        id: tipComponent
        KvTip {}
    }

    // A disabled button lets no click through to what lies beneath it. The catcher is a sibling
    // of the button: children of a disabled item are disabled too. A button in a positioner or a
    // layout (a Column of a form, a Row of dialog buttons) has it in the nearest ancestor that
    // arranges nothing, at the button's place: in the positioner it took a slot of its own while
    // the button was disabled, and the items around it moved when the button became enabled.
    MouseArea {
        id: disabledCatcher
        objectName: "disabledMouseCatcher"
        // the button's place in the catcher's parent, read through each level so that it follows them
        readonly property point at: {
            var px = root.x, py = root.y
            for (var p = root.parent; p && p !== parent; p = p.parent) {
                px += p.x
                py += p.y
            }
            return Qt.point(px, py)
        }
        parent: {
            var p = root.parent
            while (p && p.parent && (p.populate !== undefined || p.layoutDirection !== undefined))
                p = p.parent
            return p
        }
        x: at.x
        y: at.y
        z: root.z
        width: root.width
        height: root.height
        visible: root.visible && !root.enabled
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
    }

    // Leave the focus while the handlers can still run: a page torn down around a focused button
    // must not call into a dead context.
    Component.onDestruction: {
        hoverWatch.target = null
        TipCtrl.removeTip()
        focus = false
        tipTimer.stop()
    }
}
