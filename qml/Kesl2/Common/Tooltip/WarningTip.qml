import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// A tip in the product's warning colour, pointing from the right of a spot.
Tooltip {
    visible: false
    color: (Preferences.settings.style && Preferences.settings.style.common
            && Preferences.settings.style.common.importantHintColor) || "#f5a623"
    arrowDirection: direct.right
}
