import QtQuick 2.15
import "."

// The event list in its light form, as the timeline's right-click menu shows it.
EventSelectionList {
    appearance: EventListAppearanceWhite {}
}
