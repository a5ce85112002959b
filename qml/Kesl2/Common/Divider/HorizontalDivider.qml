import QtQuick 2.15

// A one-pixel line across its parent.
Rectangle {
    height: 1
    width: parent ? parent.width : 0
    color: "#33ffffff"
}
