pragma Singleton
import QtQuick 2.15

// Theme of the buttons (the main window binds it to the product style).
QtObject {
    property int radius: 2
    property int borderWidth: 0
    property color borderColor: "transparent"
    property color buttonColor: "#3498db"
    property color disabledColor: "#4c000000"
    property real disabledOpacity: 0.3
    property color hoveredColor: "#1affffff"
    property color pressedColor: "#33000000"
    property color highlightColor: "#fed104"
}
