import QtQuick 2.15
import "../../Button"

// The snapshot button of a cell's row. Only the first button of a row's left side rounds its outer
// (bottom-left) corner.
RoundCornerButton {
    id: root
    objectName: "snapshotButton"

    property bool buttonOnTheLeftSideControlList: false

    radius: 10
    roundCornerOrientation: buttonOnTheLeftSideControlList ? orientation.bottomLeft : orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: "../../../img/btn_global_snapshot.svg"
    tooltip.text: qsTr("Snapshot")
    tooltip.z: 100
}
