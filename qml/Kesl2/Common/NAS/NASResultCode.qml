pragma Singleton
import QtQuick 2.15

// The answers of the recording-management plug-in's NAS requests (adding a server, listing a
// folder, measuring its capacity).
QtObject {
    readonly property int nonError: 0
    readonly property int logonFailed: 1
    readonly property int serverExist: 2
    readonly property int getDirFailed: 3
    readonly property int getCapacityFailed: 4
    readonly property int unknown: 5
}
