import QtQuick 2.15
import "../../Slider"
import "../../../fonts"

// The focus-speed pop-up: a vertical slider from -5 (slow) to 5 (fast) above the point it is
// opened at; it closes when it loses the focus. Only the user's moves report `speedMoved`.
FocusScope {
    id: root
    objectName: "speedControlPanel"

    readonly property int speed: slider.value

    signal speedMoved(int speed)
    signal closed()

    width: 80
    height: 160
    visible: false

    function openAt(pos) {
        x = pos.x - width / 2
        y = pos.y - height
        visible = true
        slider.forceActiveFocus()
    }
    function close() {
        if (!visible)
            return
        visible = false
        closed()
    }
    function setSliderValue(value) {
        core.setting = true
        slider.value = value
        core.setting = false
    }

    onActiveFocusChanged: if (!activeFocus) close()

    QtObject {
        id: core
        property bool setting: false
    }

    Rectangle {
        anchors.fill: parent
        color: "#0d0d0d"
    }
    // A click on the pop-up's own background keeps the focus in it.
    MouseArea {
        anchors.fill: parent
        onPressed: slider.forceActiveFocus()
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        text: qsTr("fast")
        color: "#cfcfcf"
        font.family: RobotoRegular.name
        font.pixelSize: 11
    }
    Slider {
        id: slider
        objectName: "focusSpeedSlider"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 26
        height: parent.height - 52
        orientation: Qt.Vertical
        minimumValue: -5
        maximumValue: 5
        stepSize: 1
        value: 0
        minmaxTextVisible: false
        onValueChanged: if (!core.setting) root.speedMoved(value)
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - 20
        text: qsTr("slow")
        color: "#cfcfcf"
        font.family: RobotoRegular.name
        font.pixelSize: 11
    }
}
