import QtQuick 2.15
import QtQuick.Controls 1.4 as Controls
import QtQuick.Controls.Styles 1.4

// One choice of a RadioButtonList: a round mark and its text.
Controls.RadioButton {
    id: radio

    property string type: ""
    property string txtFontFamily: ""
    property color textColor: "#a1a1a1"

    style: RadioButtonStyle {
        spacing: 8
        indicator: Rectangle {
            implicitWidth: 16
            implicitHeight: 16
            radius: 8
            color: "transparent"
            border.color: control.activeFocus ? "#ffffff" : "#a1a1a1"
            Rectangle {
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: "#3498db"
                visible: control.checked
            }
        }
        label: Text {
            text: control.text
            color: control.textColor
            font.family: control.txtFontFamily
            font.pixelSize: 14
        }
    }
}
