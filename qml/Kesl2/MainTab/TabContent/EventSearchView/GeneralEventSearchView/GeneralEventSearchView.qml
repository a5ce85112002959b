import QtQuick 2.15
import "../SmartVcaSearchView"
import "."

// The general device event search.
EventFlavourView {
    objectName: "generalEventSearchView"
    title: qsTr("General event search")
    viewModel: GeneralEventSearchViewModel {}
}
