import QtQuick 2.15
import QtQuick.Window 2.15

// The size a video window on the map opens with: 30 % of the screen's width, three quarters as high.
QtObject {
    readonly property real width: Math.round(Screen.width * 0.3)
    readonly property real height: Math.round(width * 3 / 4)
}
