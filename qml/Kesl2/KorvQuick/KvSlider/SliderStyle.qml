import QtQuick 2.15
import QtQuick.Controls.Styles 1.4

// The slider's groove, filled up to the handle, and its round handle.
SliderStyle {
    groove: Rectangle {
        implicitWidth: 200
        implicitHeight: 4
        radius: 2
        color: "#4f4f4f"
        Rectangle {
            width: styleData.handlePosition
            height: parent.height
            radius: parent.radius
            color: control.handleColor
        }
    }
    handle: Rectangle {
        implicitWidth: 14
        implicitHeight: 14
        radius: 7
        color: control.handleColor
        border.color: control.activeFocus ? "#ffffff" : control.handleColor
    }
}
