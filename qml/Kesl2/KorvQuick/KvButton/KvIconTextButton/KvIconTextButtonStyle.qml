import QtQuick 2.15
import ".."

// The content of KvIconTextButton: icon and text in a row, centred (5 pixels left of centre when
// both show) or anchored left at textLeftMargin.
KvButtonStyle {
    content: Item {
        Row {
            id: row
            objectName: "iconTextRow"
            readonly property bool both: icon.status !== Image.Null && label.text !== ""
            spacing: control.span
            anchors.verticalCenter: parent.verticalCenter
            x: control.textLeftAnchor ? control.textLeftMargin
                                      : Math.round((parent.width - width) / 2) - (both ? 5 : 0)
            opacity: control.enabled ? 1 : control.disabledOpacity
            onImplicitWidthChanged: control.contentSized(implicitWidth, implicitHeight)
            onImplicitHeightChanged: control.contentSized(implicitWidth, implicitHeight)
            Component.onCompleted: control.contentSized(implicitWidth, implicitHeight)

            Image {
                id: icon
                objectName: "buttonIcon"
                anchors.verticalCenter: parent.verticalCenter
                source: control.iconSource
                visible: status !== Image.Null
                sourceSize: control.iconSourceSize
                fillMode: control.iconFillMode
                clip: control.iconClip
                width: control.iconWidth > 0 ? control.iconWidth : implicitWidth
                height: control.iconHeight > 0 ? control.iconHeight : implicitHeight
            }
            Text {
                id: label
                objectName: "buttonText"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                visible: text !== ""
                font: control.textFont
                color: control.enabled ? control.textColor : control.disabledTextColor
                textFormat: Text.PlainText
            }
        }
    }
}
