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
        if (focusGpsId !== undefined && focusGpsId !== null)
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
