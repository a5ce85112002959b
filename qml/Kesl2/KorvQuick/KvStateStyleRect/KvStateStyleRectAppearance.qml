pragma Singleton
import QtQuick 2.15

// Theme of the state-styled rectangles (the main window binds it to the product style).
QtObject {
    property color focusHighlightColor: "#f1c40f"
}
