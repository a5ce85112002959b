pragma Singleton
import QtQuick 2.15

// The states of an export task and of the whole task list as the export plug-in reports them.
QtObject {
    readonly property int standby: 0
    readonly property int progress: 1
    readonly property int finished: 2
    readonly property int err: 3
}
