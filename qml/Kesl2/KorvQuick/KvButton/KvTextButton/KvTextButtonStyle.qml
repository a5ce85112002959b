import QtQuick 2.15
import ".."

// The content of KvTextButton: its text centred, elided within the width less extraWidth.
KvButtonStyle {
    content: Item {
        Text {
            objectName: "buttonText"
            anchors.centerIn: parent
            width: Math.max(0, parent.width - control.extraWidth)
            horizontalAlignment: Text.AlignHCenter
            text: control.text
            elide: control.elide
            font: control.textFont
            color: control.enabled ? control.textColor : control.disabledTextColor
            opacity: control.enabled ? 1 : control.disabledOpacity
            textFormat: Text.PlainText
        }
    }
}
