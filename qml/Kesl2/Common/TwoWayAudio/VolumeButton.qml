import QtQuick 2.15
import "../Slider"

// The microphone's volume: a microphone mark beside a slider from 0 to 100.
Item {
    id: root

    property alias value: slider.value
    property alias slider: slider
    signal volumeChanged(real value)

    implicitWidth: 200
    implicitHeight: 30

    Image {
        id: mark
        width: 16; height: 16
        anchors.verticalCenter: parent.verticalCenter
        sourceSize: Qt.size(16, 16)
        source: "../../img/icon_microphone.svg"
    }
    Slider {
        id: slider
        objectName: "micVolumeSlider"
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        minimumValue: 0
        maximumValue: 100
        stepSize: 1
        value: 50
        minmaxTextVisible: false
        property bool ready: false
        onValueChanged: if (ready) root.volumeChanged(value)
        Component.onCompleted: ready = true
    }
}
