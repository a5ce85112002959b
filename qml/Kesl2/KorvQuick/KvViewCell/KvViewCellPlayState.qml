pragma Singleton
import QtQuick 2.15

// The play state a video tile shows its views (the filtered state).
QtObject {
    readonly property int stopped: 0
    readonly property int connecting: 1
    readonly property int playing: 2
    readonly property int paused: 3
}
