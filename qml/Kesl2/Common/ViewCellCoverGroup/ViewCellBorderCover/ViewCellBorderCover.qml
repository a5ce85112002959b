import QtQuick 2.15

// The highlight over a cell that a drag hovers or that a hint points at: a thin light edge and a
// faint white veil just inside it.
Rectangle {
    color: "transparent"
    border.width: 1
    border.color: "#80ffffff"

    Rectangle {
        anchors.fill: parent
        anchors.margins: 1
        color: "#ffffff"
        opacity: 0.15
    }
}
