import QtQuick 2.15
import "."

// Opens the new-storage panel on demand; it goes again when it closes or the loader loses the
// focus.
Loader {
    id: root

    property var existingPath: []
    property string appendDirName: "\\Recordings"
    property bool showRecoveryPath: true
    property bool nasAvailable: true

    signal addServerPath(string path, var totalSize, var availableSize)
    signal addNASPath(string path, string logonDomain, string username, string password, var totalSize,
                      var availableSize, bool isRecovery)

    function open() {
        active = true
        forceActiveFocus()
    }
    function close() { active = false }

    active: false
    onFocusChanged: if (!focus) active = false

    sourceComponent: NewStoragePanel {
        objectName: "newStoragePanel"
        existingPath: root.existingPath
        appendDirName: root.appendDirName
        showRecoveryPath: root.showRecoveryPath
        nasAvailable: root.nasAvailable
        onAddServerPath: root.addServerPath(path, totalSize, availableSize)
        onAddNASPath: root.addNASPath(path, logonDomain, username, password, totalSize, availableSize,
                                      isRecovery)
        onClosed: root.close()
    }
}
