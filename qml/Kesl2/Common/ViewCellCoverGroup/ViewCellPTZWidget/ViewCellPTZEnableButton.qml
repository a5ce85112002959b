import QtQuick 2.15
import ".."

// Switches the PTZ panel of a cell on and off.
CellRowToggleButton {
    objectName: "ptzEnableButton"
    iconSource: checked ? "../../../img/btn_cell_ptz_selected.svg" : "../../../img/btn_cell_ptz.svg"
    tooltip.text: checked ? qsTr("Close PTZ") : qsTr("Enable PTZ")
}
