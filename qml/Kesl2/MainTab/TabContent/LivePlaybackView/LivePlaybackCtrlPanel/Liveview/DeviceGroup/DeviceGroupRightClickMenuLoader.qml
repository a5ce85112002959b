import QtQuick 2.15
import "."

// Makes the device tree's menu when it opens, at the pointer and held inside `bounds`, and unloads
// it when it closes.
Loader {
    id: root

    property Item bounds: null
    property var settings: ({})

    signal chosen(string action, bool checked, var cameraIDs)
    signal hint(bool show, var cameraIDs)

    function open(posInBounds, cameraIDs, menuSettings) {
        settings = menuSettings || {}
        active = true
        var m = item
        m.cameraIDs = cameraIDs || []
        for (var k in settings)
            m[k] = settings[k]
        m.parent = bounds
        m.x = Math.max(0, Math.min(posInBounds.x, bounds.width - m.width))
        m.y = Math.max(0, Math.min(posInBounds.y, bounds.height - m.height))
        m.z = 1000
        m.open()
    }

    active: false
    sourceComponent: DeviceGroupRightClickMenu {
        id: menu
        onViewAllCameras: root.chosen("viewAll", false, cameraIDs)
        onHintAllCameras: root.hint(show, cameraIDs)
        onRemovedCameraToggled: root.chosen("removed", checked, cameraIDs)
        onLocalDBToggled: root.chosen("localDB", checked, cameraIDs)
        onUpdateLocalDB: root.chosen("updateLocalDB", false, cameraIDs)
        onJoystickNumbersToggled: root.chosen("joystick", checked, cameraIDs)
        onShowStreamingUrl: root.chosen("streamingUrl", false, cameraIDs)
        onClosed: Qt.callLater(function () { root.active = false })
    }
}
