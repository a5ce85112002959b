import QtQuick 2.15
import KExtension.Preferences 1.0
import "../../KorvQuick/KvButton"

// A 32 x 12 switch: checked, the knob sits at the left in the theme colour; unchecked (state
// "off") at the right in grey. Changes animate over toggleDuration.
KvButton {
    id: root

    // the knob's move and colour change; tests lower it
    property int toggleDuration: 100
    readonly property color themeColor: (Preferences.settings.style && Preferences.settings.style.common
                                         && Preferences.settings.style.common.globalColor) || "#1c8cd4"

    width: 32
    height: 12
    radius: 6
    buttonColor: "#292b2e"
    hoveredColor: "transparent"
    pressedColor: "transparent"
    checkable: true
    checked: false

    style: KvButtonStyle {
        content: Item {
            Rectangle {
                id: knob
                objectName: "toggleKnob"
                width: 14
                height: 14
                radius: 7
                anchors.verticalCenter: parent.verticalCenter
                state: control.checked ? "" : "off"
                x: -1
                color: control.themeColor
                states: State {
                    name: "off"
                    PropertyChanges { target: knob; x: control.width - knob.width + 1; color: "#616161" }
                }
                transitions: Transition {
                    NumberAnimation { property: "x"; duration: control.toggleDuration }
                    ColorAnimation { duration: control.toggleDuration }
                }
                Rectangle {
                    objectName: "toggleKnobHover"
                    anchors.fill: parent
                    radius: parent.radius
                    color: "#80ffffff"
                    visible: control.hovered
                }
            }
        }
    }
}
