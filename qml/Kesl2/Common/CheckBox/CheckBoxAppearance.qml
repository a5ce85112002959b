pragma Singleton
import QtQuick 2.15

// The product check box's looks; the application binds them to the preferences style.
QtObject {
    property int radius: 4
    property color backgroundColor: "#1c8cd4"
    property color textColor: "#a1a1a1"
    property color borderColor: "transparent"
    property color highlightColor: "#fed104"
}
