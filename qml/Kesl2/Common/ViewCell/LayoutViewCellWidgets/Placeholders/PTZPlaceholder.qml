import QtQuick 2.15

// Stands where the PTZ button and its control panel go: the button's on state opens the panel.
Item {
    property string nodeID: ""
    property bool isViewCellPlaying: false
    property bool buttonVisible: false
    property bool buttonEnabled: false
    property bool buttonOn: false
    property bool supportAutoTracking: false
    property bool supportIris: false
    property bool supportFocus: false
    property bool supportZoom: false
    property int ptSpeedLevel: 127
    property int zoomSpeedLevel: 7
    property bool hideButtons: false
    property int zoomSpeed: 4
    // The cell hands right clicks to the PTZ panel; without the panel there is nothing to stop or open.
    function rightClickHandler(mouse) {}
}
