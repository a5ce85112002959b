import QtQuick 2.15

// Draws the picture of a video tile (source) unchanged; the dewarping items derive from it.
Item {
    property var source: null
    property real rotation3d: 0
    property var parameters: ({})
}
