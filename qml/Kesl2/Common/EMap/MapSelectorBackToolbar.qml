import QtQuick 2.15
import "."

// The first row of the selector's list while an area is open: back to the area above, named after
// the open area.
MapSelectorRow {
    id: bar

    signal clicked()

    icon: "../../img/btn_emap_back.svg"
    lit: area.containsMouse
    color: lit ? "#3a3f44" : "#33393d"

    MouseArea {
        id: area
        objectName: "mapSelectorBackArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: bar.clicked()
    }
}
