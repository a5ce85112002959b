import QtQml 2.15

// Looks of the minimum and maximum labels at the slider's ends.
QtObject {
    property color color: "#a1a1a1"
    property int pixelSize: 12
}
