import QtQuick 2.15
import "."

// A slider over a list of texts: one step per text, the tip and end labels show the texts.
// Setting `text` to one of them moves the slider there; an unknown text shows the first one.
KvSlider {
    id: root

    property var stringList: []
    readonly property bool available: stringList.length > 0
    property string text: currentText()

    function currentText() {
        var i = Math.round(value)
        return available && i >= 0 && i < stringList.length ? String(stringList[i]) : ""
    }

    stepSize: 1
    minimumValue: 0
    maximumValue: Math.max(0, stringList.length - 1)
    minText: available ? String(stringList[0]) : ""
    maxText: available ? String(stringList[stringList.length - 1]) : ""
    tipText: text

    onValueChanged: if (text !== currentText()) text = currentText()
    onTextChanged: {
        var i = stringList.indexOf(text)
        if (i < 0) {
            if (available && text !== String(stringList[0]))
                text = String(stringList[0])
            return
        }
        if (Math.round(value) !== i)
            value = i
    }
}
