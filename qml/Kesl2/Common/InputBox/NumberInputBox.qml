import QtQuick 2.15
import "../../KorvQuick/KvInputBox"
import "../../KorvQuick/KvButton/KvIconTextButton"
import "."

// A number box with increase and decrease buttons above and below it while it has focus; a typed
// number beyond the limits becomes the limit.
InputBox {
    id: root

    property real maxNumber: Number.MAX_VALUE
    property real minNumber: -Number.MAX_VALUE
    property bool autoCorrection: true

    signal increaseButtonClicked()
    signal decreaseButtonClicked()

    inputStyle: KvInputBoxStyle.inputStyle.number
    activeFocusOnTab: true
    inputBoxTxtInfo.horizontalAlignment: TextInput.AlignHCenter

    function _value() {
        var t = text.trim()
        return t === "" ? NaN : Number(t)
    }

    onTextChanged: {
        if (!autoCorrection)
            return
        var v = _value()
        if (isNaN(v))
            return
        if (v < minNumber)
            text = String(minNumber)
        else if (v > maxNumber)
            text = String(maxNumber)
    }

    function _step(delta, limit, signalFn) {
        var v = _value()
        if (text === "")
            return
        if (!isNaN(v) && (delta > 0 ? v < limit : v > limit))
            text = String(v + delta)
        signalFn()
    }

    KvIconTextButton {
        objectName: "numberIncrease"
        width: 24
        height: 24
        radius: 12
        extraWidth: 0
        extraHeight: 0
        activeFocusOnPress: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.top
        visible: root.textInputActiveFocus
        iconSource: "../../img/btn_timepicker_increase.svg"
        onClicked: root._step(1, root.maxNumber, root.increaseButtonClicked)
    }
    KvIconTextButton {
        objectName: "numberDecrease"
        width: 24
        height: 24
        radius: 12
        extraWidth: 0
        extraHeight: 0
        activeFocusOnPress: false
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        visible: root.textInputActiveFocus
        iconSource: "../../img/btn_timepicker_decrease.svg"
        onClicked: root._step(-1, root.minNumber, root.decreaseButtonClicked)
    }
}
