import QtQuick 2.15

// A label of the slider: the tip over the handle or an end label.
Text {
    property string fontFamilyName: ""
    textFormat: Text.PlainText
    color: "#a1a1a1"
    font.family: fontFamilyName
    font.pixelSize: 12
}
