pragma Singleton
import QtQuick 2.15

// How a digital input triggers recording; exactly one is on in a trigger map.
QtObject {
    readonly property string traditional: "traditional"
    readonly property string activatedToNormal: "activatedToNormal"
    readonly property string normalToActivated: "normalToActivated"
}
