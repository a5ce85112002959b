import QtQuick 2.15
import "../../Button"

// A button of the PTZ panel's zoom column and control row: square corners, dark and see-through
// over the picture, the same when disabled.
RoundCornerButton {
    roundCornerOrientation: orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    disabledOpacity: 1
    textColor: "#ffffff"
    tooltip.z: 100
}
