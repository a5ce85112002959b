import QtQuick 2.15
import "../../KorvQuick/KvButton"

// The search calendar button's content: icon and text in a row, span apart, contentLeftMargin
// from the left edge.
KvButtonStyle {
    property int contentLeftMargin: 10
    property int span: 15

    content: Item {
        Row {
            objectName: "iconTextRow"
            x: contentLeftMargin
            spacing: span
            anchors.verticalCenter: parent.verticalCenter
            opacity: control.enabled ? 1 : control.disabledOpacity
            Image {
                objectName: "buttonIcon"
                anchors.verticalCenter: parent.verticalCenter
                source: control.iconSource
                visible: status !== Image.Null
            }
            Text {
                objectName: "buttonText"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.textFont
                color: control.enabled ? control.textColor : control.disabledTextColor
                textFormat: Text.PlainText
            }
        }
    }
}
