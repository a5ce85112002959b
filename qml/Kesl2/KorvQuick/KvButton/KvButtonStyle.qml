import QtQuick 2.15
import QtQuick.Controls.Styles 1.4

// Looks of KvButton: fill, keyboard-focus border and the hover/press foreground. Derived styles
// put their label in `content` (it fills the button; the label has no size of its own, so a button
// without a width stays 0 wide until its owner sizes it).
ButtonStyle {
    id: style
    property Component content: null
    padding { left: 0; right: 0; top: 0; bottom: 0 }

    background: Rectangle {
        objectName: "buttonBackground"
        readonly property bool focusFrame: control.activeFocusOnTab && control.focusByKeyboard
        radius: control.radius
        color: control.enabled ? control.buttonColor : control.disabledColor
        opacity: control.enabled ? 1 : control.disabledOpacity
        border.width: focusFrame ? 2 : control.borderWidth
        border.color: focusFrame ? control.highlightColor : control.borderColor
    }

    label: Item {
        Loader {
            objectName: "buttonContent"
            anchors.fill: parent
            sourceComponent: style.content
        }
        Loader {
            id: fg
            objectName: "buttonForeground"
            anchors.centerIn: parent
            sourceComponent: control.foreground !== null ? control.foreground : defaultForeground
            onLoaded: control.foregroundItem = item
        }
        Component {
            id: defaultForeground
            Rectangle {
                objectName: "defaultForeground"
                width: control.width
                height: control.height
                radius: control.radius
                visible: control.pressed || control.hovered
                color: control.pressed ? control.pressedColor : control.hoveredColor
            }
        }
    }
}
