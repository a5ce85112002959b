import QtQuick 2.15
import "../Common/CheckBox"

// The sign-in page's check boxes: the product look, its text light on the dark page.
CheckBoxStyle {
    spacing: 8
    label: Text {
        text: control.text
        color: control.enabled ? "#d9ffffff" : "#59ffffff"
        font.family: control.textFont
        font.pixelSize: control.textSize
    }
}
