import QtQuick 2.15

// Waits for a burst of size changes to end: each restart() pushes the trigger bufferTime further.
Timer {
    property int bufferTime: 50
    interval: bufferTime
    repeat: false
}
