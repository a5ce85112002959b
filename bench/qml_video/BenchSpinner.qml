import QtQuick 2.15

// A small square turning for ever: it keeps the window drawing every frame, so that a window frame
// that comes late (a swap interval over 20 ms) is a step that held the GUI thread, not a window with
// nothing new to show.
Rectangle {
    width: 10
    height: 10
    color: "#3498db"
    RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite }
}
