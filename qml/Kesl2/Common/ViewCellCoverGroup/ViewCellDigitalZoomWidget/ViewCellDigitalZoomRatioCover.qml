import QtQuick 2.15
import ".."
import "../../../fonts"

// The zoom's percentage in the middle of the cell for a moment after each change: held a second,
// then faded out in half a second; its size follows the cell's text scale.
Item {
    id: root

    property int percentage: 100
    readonly property int holdDuration: 1000
    readonly property int fadeDuration: 500
    readonly property alias label: label

    // Shows the percentage now and starts the moment again.
    function show() {
        fade.stop()
        label.opacity = 1
        fade.start()
    }

    onPercentageChanged: show()

    WidgetTextScale {
        id: textScale
        anchors.fill: parent
        visible: false
    }

    Text {
        id: label
        objectName: "dzRatioLabel"
        anchors.centerIn: parent
        opacity: 0
        visible: opacity > 0
        text: root.percentage + "%"
        color: "#ffffff"
        style: Text.Outline
        styleColor: "#99000000"
        font.family: RobotoRegular.name
        font.pixelSize: ViewCellTextScale.pick(textScale.textScaleForWidthBound, [14, 18, 24, 30, 36, 42, 48])
    }

    SequentialAnimation {
        id: fade
        PauseAnimation { duration: root.holdDuration }
        NumberAnimation { target: label; property: "opacity"; to: 0; duration: root.fadeDuration }
    }
}
