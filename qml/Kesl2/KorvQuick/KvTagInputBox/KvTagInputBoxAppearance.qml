pragma Singleton
import QtQuick 2.15

// Theme of the tag input boxes (the main window binds the frame to the product style).
QtObject {
    property color focusHighlightColor: "#f1c40f"
}
