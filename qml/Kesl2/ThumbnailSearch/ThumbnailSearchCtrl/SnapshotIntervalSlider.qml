import QtQuick 2.15
import "../../Common/Slider"
import "../../fonts"
import "../ThumbnailSearch.js" as Search

// The step between snapshots: a slider over the step choices. A step that is no choice puts the
// slider on the first longer one and the exact step is written beside it.
Row {
    id: root

    property int intervalSec: 3600
    readonly property alias slider: slider
    readonly property string stepText: Search.stepText(intervalSec)

    // the user chose a step on the slider
    signal intervalChosen(int intervalSec)

    spacing: 10

    onIntervalSecChanged: core.place()
    Component.onCompleted: core.place()

    QtObject {
        id: core
        property bool placing: false
        function place() {
            placing = true
            slider.value = Search.sliderIndexOf(root.intervalSec)
            placing = false
        }
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Interval")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    StringSlider {
        id: slider
        objectName: "intervalSlider"
        width: 200
        stringList: Search.intervalTexts
        text: Search.defaultIntervalText
        onValueChanged: {
            if (core.placing)
                return
            var sec = Search.intervals[Math.round(value)]
            if (sec !== undefined && sec !== root.intervalSec)
                root.intervalChosen(sec)
        }
    }
    Text {
        objectName: "intervalText"
        anchors.verticalCenter: parent.verticalCenter
        width: 80
        text: root.stepText
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
}
