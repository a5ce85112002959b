import QtQuick 2.15
import "../Button"

// A switch of a cell's button row: dark and see-through over the picture, also when disabled; the
// first button of the row rounds the row's outer corner.
RoundCornerButton {
    property bool buttonOnTheLeftSideControlList: false

    checkable: true
    radius: 10
    roundCornerOrientation: buttonOnTheLeftSideControlList ? orientation.bottomLeft : orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
}
