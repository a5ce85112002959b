import QtQuick 2.15
import QtQuick.Controls.Styles 1.4

// The product check box: a rounded filled box with a tick, its text beside it, and a frame while
// it has the keyboard focus.
CheckBoxStyle {
    id: style

    spacing: 8
    indicator: Rectangle {
        implicitWidth: 18
        implicitHeight: 18
        radius: control.radius
        color: control.checked ? control.backgroundColor : "#22ffffff"
        border.width: control.activeFocus ? 1 : (control.borderColor.a > 0 ? 1 : 0)
        border.color: control.activeFocus ? control.highlightColor : control.borderColor
        Text {
            anchors.centerIn: parent
            visible: control.checked
            text: "\u2713"
            color: "#ffffff"
            font.pixelSize: 13
        }
    }
    label: Text {
        text: control.text
        color: control.textColor
        font.family: control.textFont
        font.pixelSize: control.textSize
    }
}
