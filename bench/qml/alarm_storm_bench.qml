import QtQuick 2.15
import QtQuick.Controls 1.4
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView"
import "qrc:/Kesl2/MainTab/TabContent/AlarmSearchView/ResultPanel"

// One side of the alarm storm, chosen by the context property benchKind: "panel" (the alarm list's
// result panel in list mode over the tab's view model, its live list being the model) or "floor"
// (a bare Quick Controls 1 TableView with its default delegates over the same model, nothing else).
Item {
    id: root
    width: 1400
    height: 800

    function setModel(model) {
        if (benchKind === "panel")
            vm.liveModel = model
        else
            loader.item.model = model
    }
    function rowCount() { return benchKind === "panel" ? vm.rowCount() : loader.item.rowCount }
    // the panel's titled column widths, to show that they followed the rows
    function widths() {
        var t = loader.item.table, out = []
        for (var c = 0; c < t.columnCount; ++c)
            out.push(Math.round(t.getColumn(c).width))
        return out.join(",")
    }

    AlarmSearchViewViewModel { id: vm }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: benchKind === "panel" ? panel : floor
    }
    Component {
        id: panel
        ResultPanel { viewModel: vm }
    }
    Component {
        id: floor
        TableView {
            TableViewColumn { role: "soundingRole"; width: 45 }
            TableViewColumn { role: "nameRole"; title: "Name"; width: 150 }
            TableViewColumn { role: "stationRole"; title: "Station"; width: 150 }
            TableViewColumn { role: "sourceRole"; title: "Trigger source"; width: 150 }
            TableViewColumn { role: "eventTypeRole"; title: "Event type"; width: 150 }
            TableViewColumn { role: "timeRole"; title: "Time"; width: 180 }
            TableViewColumn { role: "statusRole"; title: "Status"; width: 120 }
        }
    }
}
