pragma Singleton
import QtQuick 2.15

// The play state the timeline shows.
QtObject {
    readonly property int stop: 0
    readonly property int pause: 1
    readonly property int playing: 2
    readonly property int rewinding: 3
    readonly property int live: 4
}
