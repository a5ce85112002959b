import QtQuick 2.15

// A vector picture drawn at its item size (sharp at any size).
Image {
    sourceSize: Qt.size(width, height)
    fillMode: Image.PreserveAspectFit
}
