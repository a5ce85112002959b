import QtQuick 2.15
import "."

// The search button in the bottom right corner of a search criteria panel.
//   SearchButton { objectName: "logSearchButton"; enabled: panel.canSearch; onClicked: panel.search() }
CriteriaIconButton {
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    width: 36
    height: 36
    iconSource: "../../img/btn_global_smartsearch.svg"
    tooltip.text: qsTr("Search")
}
