pragma Singleton
import QtQuick 2.15

// How a camera from the side panel plays when the tab has no mode of its own: live, or back from
// a little before now.
QtObject {
    readonly property int live: 0
    readonly property int playback: 1
}
