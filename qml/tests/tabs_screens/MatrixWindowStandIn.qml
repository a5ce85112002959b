import QtQuick 2.15
import QtQuick.Window 2.15

// Stands in for the video-wall client's screen window, which ships with the video-wall client.
Window {
    property int screenIdx: -1
    property var mainPanel: null
    readonly property bool videoWall: true
}
