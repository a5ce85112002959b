import QtQuick 2.15
import QtQuick.Controls.Styles 1.4

// Looks of KvButton: fill, keyboard-focus border and the hover/press foreground.
ButtonStyle {
    id: style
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
        implicitWidth: fg.implicitWidth
        implicitHeight: fg.implicitHeight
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
