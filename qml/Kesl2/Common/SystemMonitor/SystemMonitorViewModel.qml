import QtQuick 2.15

// The client machine's CPU and memory use (percent), as the monitor last reported them; at or above
// its threshold a value counts as high.
QtObject {
    id: vm

    readonly property QtObject monitor: typeof SystemMonitorPlugin !== "undefined" ? SystemMonitorPlugin : null
    property int cpuUsage: 0
    property int memoryUsage: 0
    readonly property int cpuThreshold: 90
    readonly property int memoryThreshold: 90
    readonly property bool cpuHighUsage: cpuUsage >= cpuThreshold
    readonly property bool memoryHighUsage: memoryUsage >= memoryThreshold

    property Connections _link: Connections {
        target: vm.monitor
        ignoreUnknownSignals: true
        function onClientResourceChanged(cpu, memory) {
            vm.cpuUsage = Math.round(Number(cpu) || 0)
            vm.memoryUsage = Math.round(Number(memory) || 0)
        }
    }
}
