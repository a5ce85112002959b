import QtQuick 2.15
import "../../Button"

// Switches the PTZ panel of a cell on and off.
RoundCornerButton {
    id: root
    objectName: "ptzEnableButton"

    property bool buttonOnTheLeftSideControlList: false

    checkable: true
    radius: 10
    roundCornerOrientation: buttonOnTheLeftSideControlList ? orientation.bottomLeft : orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: checked ? "../../../img/btn_cell_ptz_selected.svg" : "../../../img/btn_cell_ptz.svg"
    tooltip.text: checked ? qsTr("Close PTZ") : qsTr("Enable PTZ")
}
