import QtQuick 2.15
import "."

// The layout of a search criteria panel: the stations (or devices) at the top, above a divider
// dragged between a quarter and three quarters of the panel's height, and under it the other
// criteria down to the room the panel's search button takes at the bottom (36 high, 16 from the
// edges). A panel fills it and puts its station selection in `stations` and its criteria (a
// CriteriaColumn, or a criteria item of its own) in `criteria`, each as wide and high as its place.
//   CriteriaPanelLayout {
//       anchors.fill: parent
//       dividerName: "criteriaDivider"
//       stations: StationSelection { id: stations; width: parent.width; height: parent.height }
//       criteria: CriteriaColumn { anchors.fill: parent; SectionTitle { text: qsTr("Select time frame") } }
//   }
//   SearchButton { onClicked: panel.search() }
Item {
    id: root

    property alias stations: stationPlace.data
    property alias criteria: criteriaPlace.data
    property alias dividerName: divider.objectName
    property alias dividerShare: divider.share
    property real stationsTop: 16
    readonly property alias divider: divider

    Item {
        id: stationPlace
        x: 16
        y: root.stationsTop
        width: root.width - 32
        height: divider.y - y - 6
    }
    CriteriaDivider {
        id: divider
    }
    Item {
        id: criteriaPlace
        anchors { top: divider.bottom; topMargin: 8; left: parent.left; right: parent.right
                  bottom: parent.bottom; bottomMargin: 16 + 36 + 8 }
    }
}
