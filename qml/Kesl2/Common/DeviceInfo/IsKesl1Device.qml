import QtQuick 2.15
import "../../js/QryCtrl.js" as QryCtrl

// Whether the device (or, for a camera, its station) runs a first-generation server.
DeviceInfoUpdater {
    id: root

    readonly property bool value: fact.value

    updateFunc: function () { fact.value = QryCtrl.isKesl1Device(root.nodeId) }

    QtObject {
        id: fact
        property bool value: false
    }
}
