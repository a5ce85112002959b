import QtQuick 2.15
import "../../Button"

// The cell's fisheye display-mode button; a hidden button is never left checked.
RoundCornerButton {
    id: root
    objectName: "fisheyeButton"

    property bool buttonOnTheLeftSideControlList: false

    checkable: true
    radius: 10
    roundCornerOrientation: buttonOnTheLeftSideControlList ? orientation.bottomLeft : orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: checked ? "../../../img/btn_cell_fisheye_dewarp_selected.svg" : "../../../img/btn_cell_fisheye_dewarp.svg"
    tooltip.text: qsTr("Fisheye display mode")
    onVisibleChanged: if (!visible) checked = false
}
