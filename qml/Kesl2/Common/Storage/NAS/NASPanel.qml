import QtQuick 2.15
import "../../NAS"
import ".."

// The "NAS" tab: the NAS set-up panel with the plug-in behind it, and the chosen folder's space.
// Requests that cannot be sent are answered at once as failed, so the panel never stays busy.
Item {
    id: root

    property var plugin: typeof RecordingManagementPlugin !== "undefined" ? RecordingManagementPlugin : null
    property bool showRecoveryPath: true
    readonly property alias setupPanel: setup
    readonly property alias info: info

    signal addPath(string path, string logonDomain, string username, string password, var totalSize,
                   var availableSize, bool isRecovery)

    QtObject {
        id: core
        // the folder whose capacity was asked last
        property string path: ""
    }

    onVisibleChanged: {
        if (!visible) {
            setup.close()
            return
        }
        info.clear()
        if (plugin)
            plugin.getNASServers()
    }

    NASSetupPanel {
        id: setup
        objectName: "nasSetupPanel"
        width: 768
        panelWidth: 768
        selectServerPanelHeight: root.height
        addServerPanelHeight: root.height
        chooseFolderPanelHeight: root.height
        serverListViewWidth: 400
        chooseFolderListViewWidth: 305
        closeButtonVisible: false
        nasServerModel: root.plugin ? root.plugin.getNASServerModel() : null
        nasServerDirModel: root.plugin ? root.plugin.getNASServerDirModel() : null
        Component.onCompleted: closeDropShadow()

        onServerAdded: {
            if (!root.plugin || root.plugin.addNASServer(host, logonDomain, username, password) === false)
                addNASResult(NASResultCode.unknown, "")
        }
        onAddServerCanceled: if (root.plugin) root.plugin.ignoreAddNASServerResponse()
        onFolderOpened: {
            core.path = path
            if (!root.plugin || root.plugin.getNASServerDir(path, logonDomain, username, password) === false) {
                openNASFolderResult(NASResultCode.unknown, path)
                return
            }
            root.plugin.getNASServerCapacity(path, logonDomain, username, password)
        }
        onRecordingPathAdded: root.addPath(path, logonDomain, username, password, info.totalSize,
                                           info.avaliableSize, info.isRecovery)
    }

    StorageInfo {
        id: info
        objectName: "nasStorageInfo"
        x: 768 - width - 20
        y: 50
        width: 200
        visible: setup.visible && setup.viewState === "chooseFolder"
        showRecoveryPath: root.showRecoveryPath
        Component.onCompleted: clear()
    }

    Connections {
        target: root.plugin
        ignoreUnknownSignals: true
        function onGetNASServersResponded() {
            if (root.visible)
                setup.open()
        }
        function onAddNASServerResponded(result, srvId) {
            setup.addNASResult(result, srvId)
            if (result === NASResultCode.nonError && root.plugin)
                root.plugin.getNASServers()
        }
        function onGetNASServerDirResponded(result, path) { setup.openNASFolderResult(result, path) }
        function onGetNASServerCapacityResponded(result, total, used) {
            if (result === NASResultCode.nonError)
                info.show(core.path, total, Number(total) - Number(used))
            else
                info.clear()
        }
    }
}
