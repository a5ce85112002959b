import QtQuick 2.15

// In place of a bookmark picture that could not be had.
Rectangle {
    color: "#24272a"
    Image {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.4
        height: width
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectFit
        source: "../../img/icon_cell_image_big.svg"
    }
}
