import QtQuick 2.15
import "../../Button"

// The wiper button. Only the first button of a row's left side rounds its outer (bottom-left) corner.
RoundCornerButton {
    id: root
    objectName: "washerButton"

    property bool buttonOnTheLeftSideControlList: false

    radius: 10
    roundCornerOrientation: buttonOnTheLeftSideControlList ? orientation.bottomLeft : orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: "../../../img/btn_cell_wiper.svg"
    tooltip.text: qsTr("Wiper blade")
}
