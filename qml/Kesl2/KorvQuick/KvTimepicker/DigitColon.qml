import QtQuick 2.15

// The colon between two blocks; one pixel wide so the blocks keep their own widths.
Text {
    width: 1
    height: parent ? parent.height : 30
    text: ":"
    color: "white"
    font.pixelSize: 17
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
