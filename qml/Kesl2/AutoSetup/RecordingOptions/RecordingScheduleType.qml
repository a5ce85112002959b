pragma Singleton
import QtQuick 2.15

// The recording schedule applied to every new camera.
QtObject {
    readonly property int continuous: 0
    readonly property int event: 1
    readonly property int customize: 2
    readonly property int none: 3
    readonly property int userDefined: 4
    readonly property int notRecording: 5
}
