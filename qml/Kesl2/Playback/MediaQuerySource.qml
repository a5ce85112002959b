pragma Singleton
import QtQuick 2.15

// Where recordings are looked up: the signed-in server, the camera's own storage, or the local
// recording database of the standalone player.
QtObject {
    readonly property int localServer: 0
    readonly property int edge: 1
    readonly property int localDB: 2
}
