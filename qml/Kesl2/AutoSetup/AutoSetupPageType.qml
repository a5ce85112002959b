pragma Singleton
import QtQuick 2.15

// The wizard's steps, in the order the user meets them.
QtObject {
    readonly property int welcome: 0
    readonly property int addDevice: 1
    readonly property int recordingOptions: 2
    readonly property int done: 3
}
