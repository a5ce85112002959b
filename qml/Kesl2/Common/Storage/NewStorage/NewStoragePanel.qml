import QtQuick 2.15
import "../../NAS"
import "../../NAS/VolumeRules.js" as Rules
import "../Server"
import "../NAS"
import ".."
import "."

// Chooses a new recording storage: a volume of the server ("Server") or a folder on a NAS server
// ("NAS", only when offered). A server volume comes back as its root with appendDirName added.
Rectangle {
    id: root

    property var existingPath: []
    property string appendDirName: "\\Recordings"
    property bool showRecoveryPath: true
    property bool nasAvailable: true
    readonly property string currentType: nasAvailable ? navigation.state : StorageType.server

    signal addServerPath(string path, var totalSize, var availableSize)
    signal addNASPath(string path, string logonDomain, string username, string password, var totalSize,
                      var availableSize, bool isRecovery)
    signal closed()

    color: "#2b3033"

    // the wheel goes no further than the panel
    MouseArea {
        anchors.fill: parent
        onWheel: wheel.accepted = true
    }

    NavigationBar {
        id: navigation
        objectName: "storageNavigationBar"
        x: 20
        visible: root.nasAvailable
    }
    PanelCloseButton {
        objectName: "btnNewStorageClose"
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: 8
        onClicked: root.closed()
    }

    ServerStoragePanel {
        objectName: "serverStoragePanel"
        anchors.fill: parent
        anchors.topMargin: root.nasAvailable ? navigation.height + 5 : 40
        visible: root.currentType === StorageType.server
        existingPath: root.existingPath
        showRecoveryPath: root.showRecoveryPath
        onClose: root.closed()
        onAddPath: {
            root.addServerPath(Rules.trimRoot(path) + root.appendDirName, totalSize, availableSize)
            root.closed()
        }
    }
    Loader {
        objectName: "nasTabLoader"
        anchors.fill: parent
        anchors.topMargin: navigation.height + 5
        active: root.nasAvailable
        visible: root.currentType === StorageType.nas
        sourceComponent: NASPanel {
            objectName: "nasStoragePanel"
            showRecoveryPath: root.showRecoveryPath
            onAddPath: {
                root.addNASPath(path, logonDomain, username, password, totalSize, availableSize, isRecovery)
                root.closed()
            }
        }
    }
}
