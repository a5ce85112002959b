import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// The toolbar's client indicator: the client machine's CPU and memory use.
Row {
    id: root

    readonly property alias viewModel: vm
    readonly property color hintColor: (Preferences.settings && Preferences.settings.style
                                        && Preferences.settings.style.common
                                        && Preferences.settings.style.common.importantHintColor) || "#f8c066"

    spacing: 12

    SystemMonitorViewModel { id: vm }

    UsageView {
        objectName: "clientCpuUsage"
        title: "CPU"
        usage: vm.cpuUsage
        high: vm.cpuHighUsage
        highColor: root.hintColor
    }
    UsageView {
        objectName: "clientMemoryUsage"
        title: "MEM"
        usage: vm.memoryUsage
        high: vm.memoryHighUsage
        highColor: root.hintColor
    }
}
