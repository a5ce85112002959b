import QtQuick 2.15
import "../../Common/Slider"
import "../../fonts"

// The size of the snapshots: three steps, from six cells a row to four.
Row {
    id: root

    property alias value: slider.value
    readonly property alias slider: slider

    spacing: 10

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Size")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    Slider {
        id: slider
        objectName: "sizeSlider"
        width: 120
        minimumValue: 0
        maximumValue: 2
        stepSize: 1
        value: 1
        showTip: false
        minmaxTextVisible: false
    }
}
