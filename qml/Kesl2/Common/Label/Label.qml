import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import "../../fonts"

// The product's label: wrapping, vertically centred, with the wrapping label's height rule.
Controls.Label {
    id: root
    property real minHeight: 30

    wrapMode: Text.WordWrap
    verticalAlignment: Text.AlignVCenter
    font.family: RobotoRegular.name
    font.pixelSize: 14
    textFormat: Text.PlainText
    height: lineCount <= 1 ? minHeight : lineCount * font.pixelSize + Math.abs(minHeight - font.pixelSize)
}
