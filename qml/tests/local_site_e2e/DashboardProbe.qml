import QtQuick 2.15
import "qrc:/Kesl2/MainTab/TabContent/DashboardView"
import "ProbeItems.js" as ProbeItems

// The dashboard tab as the program runs it over the local site: the diagram of the site's stations
// (the topology plug-in's filtered model), the management server's errors and resource charts (the
// system-monitor plug-in asks the server), then a station whose monitor the site does not run.
Item {
    id: probe
    signal report(string line)
    width: 1400
    height: 800

    function find(item, name) { return ProbeItems.find(item, name) }

    DashboardView { id: view; anchors.fill: parent }

    function chartTexts() {
        var texts = []
        for (var i = 0; i < 3; ++i) {
            var c = find(view, "systemChart" + i)
            texts.push(c ? find(c, "chartCurrent").text + (find(c, "chartWarning").visible ? "!" : "") : "-")
        }
        return texts.join(",")
    }

    Timer {
        id: poll
        interval: 100
        repeat: true
        running: true
        property int tries: 0
        property bool unsupportedAsked: false
        onTriggered: {
            var vm = view.viewModel
            if (!unsupportedAsked) {
                if ((vm.waitingConnect || vm.stationList.length === 0 || find(view, "errorList").count === 0)
                        && ++tries < 200)
                    return
                var root = vm.stationList.length > 0 ? vm.stationList[0] : { ip: "" }
                probe.report("dashboard stations=" + vm.stationList.map(function (s) { return s.stationID || "root" }).join(",")
                             + " disconnected=" + vm.disconnectedStationList.join(",")
                             + " pairs=" + JSON.stringify(vm.takenOverPairs)
                             + " host=" + root.ip + " counts=" + vm.selectedStationCount + "/" + vm.selectedCameraCount
                             + " errors=" + find(view, "errorCount").text
                             + " badges=" + JSON.stringify(vm.stationErrorList)
                             + " charts=" + chartTexts())
                unsupportedAsked = true
                tries = 0
                vm.select("S_2/S_3")
                return
            }
            if (vm.waitingConnect && ++tries < 200)
                return
            stop()
            probe.report("dashboard unsupported station=" + vm.focusStationName
                         + " cover=" + find(view, "systemCoverText").text)
        }
    }
}
