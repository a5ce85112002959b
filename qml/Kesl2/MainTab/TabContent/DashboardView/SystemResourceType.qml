pragma Singleton
import QtQuick 2.15

// What a resource chart shows (`typeRole` of the monitor's resource rows).
QtObject {
    readonly property int cpu: 0
    readonly property int memory: 1
    readonly property int network: 2
}
