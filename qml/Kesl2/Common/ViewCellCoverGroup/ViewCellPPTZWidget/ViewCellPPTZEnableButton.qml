import QtQuick 2.15
import "../../Button"

// Switches area PTZ on a fisheye cell on and off.
RoundCornerButton {
    id: root
    objectName: "pptzEnableButton"

    property bool buttonOnTheLeftSideControlList: false

    checkable: true
    radius: 10
    roundCornerOrientation: buttonOnTheLeftSideControlList ? orientation.bottomLeft : orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: checked ? "../../../img/btn_cell_pptz_selected.svg" : "../../../img/btn_cell_pptz.svg"
    tooltip.text: checked ? qsTr("Close PPTZ") : qsTr("Enable PPTZ")
}
