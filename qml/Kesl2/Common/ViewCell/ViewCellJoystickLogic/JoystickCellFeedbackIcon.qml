import QtQuick 2.15
import "../../Joystick"

// A joystick feedback over the cell, as its feedback control says: centred, its top at a share of
// the cell's height, twice as large in single view.
JoystickFeedbackIcon {
    property Item feedback: null
    property bool big: false
    property real topFraction: 0

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    y: parent ? Math.round(parent.height * topFraction) : 0
    visible: !!feedback && feedback.showIcon
    iconSize: big ? 180 : 90
    textSize: big ? 38 : 19
    text: feedback ? feedback.text : ""
    notFoundEnable: !!feedback && feedback.notFoundEnabled
}
