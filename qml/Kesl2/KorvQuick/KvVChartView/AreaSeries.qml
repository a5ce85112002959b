import QtQuick 2.15

// A filled area of the canvas chart: its points, closed along the value 0 from the x axis' maximum
// back to its minimum.
QtObject {
    property string name
    property color color: Qt.rgba(1, 1, 1, 0.1)
    property var data: []
}
