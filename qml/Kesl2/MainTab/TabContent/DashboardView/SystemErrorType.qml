pragma Singleton
import QtQuick 2.15

// The kinds of system error the monitor reports.
QtObject {
    readonly property int cpu: 0
    readonly property int memory: 1
    readonly property int network: 2
    readonly property int cameraDisconnection: 3
}
