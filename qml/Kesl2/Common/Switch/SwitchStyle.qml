import QtQuick 2.15
import QtQuick.Controls.Styles 1.4
import KExtension.Preferences 1.0

// The product switch: a pill in the global colour while on, grey while off, with a white knob.
SwitchStyle {
    groove: Rectangle {
        implicitWidth: 36
        implicitHeight: 18
        radius: 9
        color: control.checked ? ((Preferences.settings.style && Preferences.settings.style.common
                                   && Preferences.settings.style.common.globalColor) || "#1c8cd4")
                               : "#5c5c5c"
    }
    handle: Rectangle {
        implicitWidth: 14
        implicitHeight: 14
        radius: 7
        color: "#ffffff"
    }
}
