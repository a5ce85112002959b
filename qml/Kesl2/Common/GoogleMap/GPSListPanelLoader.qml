import QtQuick 2.15

// The GPS list, made while open: `update` refreshes an open list and does nothing to a closed one.
Loader {
    id: root

    property real maxPanelHeight: 200
    property string focusGPSId: ""
    readonly property bool opened: active && item !== null

    signal clicked(string gpsId)
    signal closed()

    active: false
    sourceComponent: GPSListPanel {
        maxPanelHeight: root.maxPanelHeight
        focusGPSId: root.focusGPSId
        onClicked: root.clicked(gpsId)
        onClosed: root.closed()
    }

    function open(focusGpsId, gpsDataMap) {
        // an owner binding the focus keeps its binding when it opens with the same receiver
        if (focusGpsId !== undefined && focusGpsId !== null && String(focusGpsId) !== focusGPSId)
            focusGPSId = String(focusGpsId)
        active = true
        item.setGPSDataMap(gpsDataMap)
    }
    function close() { active = false }
    function update(gpsDataMap) {
        if (opened)
            item.setGPSDataMap(gpsDataMap)
    }
}
