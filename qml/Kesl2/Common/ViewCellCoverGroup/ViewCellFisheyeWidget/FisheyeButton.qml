import QtQuick 2.15
import ".."

// The cell's fisheye display-mode button; a hidden button is never left checked.
CellRowToggleButton {
    objectName: "fisheyeButton"
    iconSource: checked ? "../../../img/btn_cell_fisheye_dewarp_selected.svg" : "../../../img/btn_cell_fisheye_dewarp.svg"
    tooltip.text: qsTr("Fisheye display mode")
    onVisibleChanged: if (!visible) checked = false
}
