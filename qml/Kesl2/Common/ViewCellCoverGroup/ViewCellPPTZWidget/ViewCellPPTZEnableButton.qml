import QtQuick 2.15
import ".."

// Switches area PTZ on a fisheye cell on and off.
CellRowToggleButton {
    objectName: "pptzEnableButton"
    iconSource: checked ? "../../../img/btn_cell_pptz_selected.svg" : "../../../img/btn_cell_pptz.svg"
    tooltip.text: checked ? qsTr("Close PPTZ") : qsTr("Enable PPTZ")
}
