import QtQuick 2.15

// A one-pixel line down its parent.
Rectangle {
    width: 1
    height: parent ? parent.height : 0
    color: "#33ffffff"
}
