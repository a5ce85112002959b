import QtQuick 2.15
import "../../../Common/Table/ResultTableViewer"

// The state panel over an event search's empty results: standby before a search, searching, not
// found after one without results, hidden once there are results.
//   EventStatePanel { viewModel: vm; type: ResultTableType.eventSearch }
StatePanel {
    property var viewModel: null
    objectName: "eventStatePanel"
    visible: state !== "done"
    state: !viewModel ? "standby"
           : viewModel.state === "done" && viewModel.searchResults > 0 ? "done"
           : viewModel.state === "done" ? "notFound"
           : viewModel.state === "searching" ? "searching" : "standby"
}
