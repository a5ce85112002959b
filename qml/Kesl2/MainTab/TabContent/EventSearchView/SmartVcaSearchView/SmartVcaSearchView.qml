import QtQuick 2.15
import "."

// The smart analytics event search.
EventFlavourView {
    objectName: "smartVcaSearchView"
    title: qsTr("Smart VCA event search")
    viewModel: SmartVcaViewModel {}
}
