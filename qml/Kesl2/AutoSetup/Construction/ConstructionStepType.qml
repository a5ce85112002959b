pragma Singleton
import QtQuick 2.15

// The screen the construction page shows: hidden, done, at work, or one of its three failures.
QtObject {
    readonly property int none: 0
    readonly property int done: 1
    readonly property int progressing: 2
    readonly property int addingDeviceFailed: 3
    readonly property int createRecGroupFailed: 4
    readonly property int createRecScheduleFailed: 5
}
