import QtQuick 2.15

// The shadow a panel casts to its lower right: a dark copy of its shape, offset, behind it.
Rectangle {
    property real offset: 2
    x: offset
    y: offset
    z: -1
    color: "#66000000"
}
