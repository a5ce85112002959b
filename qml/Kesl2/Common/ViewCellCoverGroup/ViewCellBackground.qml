import QtQuick 2.15

// The plain background of a cell that shows no picture.
Rectangle {
    width: 50
    height: 50
    color: "#181a1c"
}
