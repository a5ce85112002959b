import QtQuick 2.15

// A wrapping label: one line stands minHeight high; more lines are line count x pixel size plus
// the difference between minHeight and the pixel size (the same margin as one line).
Item {
    id: root
    property alias labelInfo: label
    property alias text: label.text
    property real minHeight: 30
    readonly property real txtPaintedWidth: label.implicitWidth

    width: txtPaintedWidth
    height: label.lineCount <= 1 ? minHeight
                                 : label.lineCount * label.font.pixelSize + Math.abs(minHeight - label.font.pixelSize)

    Text {
        id: label
        objectName: "labelText"
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.Wrap
        font.pixelSize: 14
        textFormat: Text.PlainText
    }
}
