import QtQuick 2.15
import "qrc:/Kesl2/Common/ViewCell/PTZControl"
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPTZWidget"

// A PTZ panel of 640 x 360 over C_1 with its PTZ control, open; keys it leaves reach `leftKeys`.
Item {
    id: scene
    property alias panel: panel
    property alias ptz: ptz
    property alias buttons: buttons
    property var leftKeys: []
    width: 640
    height: 360
    Keys.onPressed: leftKeys.push(event.key)

    PTZControl {
        id: ptz
        nodeID: "C_1"
        streamIdx: 1
    }
    ViewCellPTZControlPanel {
        id: panel
        anchors.fill: parent
        nodeID: "C_1"
        isViewCellPlaying: true
        ptzControl: ptz
        controlButtons: buttons
    }
    // Stands where the cell's own button row is.
    Rectangle {
        id: buttons
        x: 500
        y: 0
        width: 140
        height: 30
        color: "#40000000"
    }
}
