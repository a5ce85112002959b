import QtQuick 2.15

// Stands where the point-of-sale transactions of a cell go.
Item {
    property string nodeID: ""
    property var playingTime: 0
    property bool isLive: true
}
