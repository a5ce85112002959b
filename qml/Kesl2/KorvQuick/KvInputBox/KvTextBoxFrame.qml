import QtQuick 2.15
import "../KvStateStyleRect"

// What the text boxes (KvInputBox, KvTextArea) share: the frame, its signals and the settings of
// the text and of the select-all after gaining focus.
KvStateStyleRect {
    property color textColor: "#282828"
    property int textSize: 14
    property bool selectAllWhenFocus: true
    property bool visibleRectangularGlow: true
    // the delay of select-all after gaining focus; tests lower it
    property int selectAllDelay: 50

    signal inputAccept()
    signal pressed()
    signal entered()
    signal exited()
    signal enterPressed()
    signal keyPressed(var event)

    width: 200
    color: "#ffffff"
    border.width: 0
    hoverOpacity: 0.3
    opacity: enabled ? 1 : 0.3
}
