import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls
import "."

// The product's slider: a tip over the handle with the current text, labels at both ends, and keys
// that move by exactly one step from where the slider was before the key.
Controls.Slider {
    id: root

    readonly property QtObject eTickDirection: QtObject {
        readonly property int eBottom: 0
        readonly property int eTop: 1
    }
    property string tipText: currentText()
    property string tipMarkText: String(value)
    property string tipFontFamily: ""
    property string fontFamily: ""
    property bool showTip: true
    property bool showTipArrow: true
    property bool hintVisible: pressed
    property bool halfMeterVisible: false
    property int direction: eTickDirection.eBottom
    property color handleColor: "#69c6da"
    property MinMaxLabelStyle minMaxLabelStyle: MinMaxLabelStyle {}
    property alias minText: minLabel.text
    property alias maxText: maxLabel.text
    property alias currentTextInfo: tip
    property bool minmaxTextVisible: true
    property real previousValue: value
    property real _lastValue: value

    // The text the tip shows for the current value; the string slider names it instead.
    function currentText() { return String(value) }
    function _step(sign) {
        var from = _lastValue
        value = Math.max(minimumValue, Math.min(maximumValue, from + sign * stepSize))
    }

    stepSize: 1
    style: SliderStyle {}
    activeFocusOnPress: true

    onValueChanged: {
        previousValue = _lastValue
        _lastValue = value
    }

    Keys.onPressed: {
        var horizontal = orientation === Qt.Horizontal
        var up = horizontal ? [Qt.Key_Right] : [Qt.Key_Up]
        var down = horizontal ? [Qt.Key_Left] : [Qt.Key_Down]
        if (up.indexOf(event.key) >= 0)
            _step(1)
        else if (down.indexOf(event.key) >= 0)
            _step(-1)
        else
            return
        event.accepted = true
    }

    SliderTxtInfo {
        id: tip
        objectName: "sliderTip"
        visible: root.showTip
        fontFamilyName: root.tipFontFamily
        text: root.tipText
        color: "#ffffff"
        x: (root.value - root.minimumValue) / Math.max(1e-9, root.maximumValue - root.minimumValue)
           * (root.width - 14) + 7 - width / 2
        y: root.direction === root.eTickDirection.eBottom ? -height - 2 : root.height + 2
    }
    SliderTxtInfo {
        id: minLabel
        objectName: "sliderMin"
        visible: root.minmaxTextVisible
        fontFamilyName: root.fontFamily
        color: root.minMaxLabelStyle.color
        font.pixelSize: root.minMaxLabelStyle.pixelSize
        text: String(root.minimumValue)
        x: 0
        y: root.direction === root.eTickDirection.eBottom ? root.height + 2 : -height - 2
    }
    SliderTxtInfo {
        id: maxLabel
        objectName: "sliderMax"
        visible: root.minmaxTextVisible
        fontFamilyName: root.fontFamily
        color: root.minMaxLabelStyle.color
        font.pixelSize: root.minMaxLabelStyle.pixelSize
        text: String(root.maximumValue)
        x: root.width - width
        y: minLabel.y
    }
}
