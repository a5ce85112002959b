import QtQuick 2.15

// The local databases of the device tree: the client settings list the database folders; each
// folder's type decides its recording path, and the standalone player (when there is one) reads
// its location and server name. Initialising hands them to the topology plug-in; while enabled,
// the records are rebuilt every `refreshTime` and handed over again only when they changed.
Item {
    id: root

    property int refreshTime: 60000
    property bool enableAutoRefresh: false
    // what was last handed to the plug-in: [{locInfo, recPath, serverName}, ...]
    property var locations: []
    property var tree: null
    property var topologyMgtPlugin: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var clientSettingsPlugin: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var standalonePlayerPlugin: typeof StandalonePlayerPlugin !== "undefined" ? StandalonePlayerPlugin : null

    // The kinds of a database folder (the client settings' type of a folder).
    readonly property QtObject types: QtObject {
        readonly property int nvrDisk: 0
        readonly property int nvrBackup: 1
        readonly property int keslBackup: 2
    }

    signal isInitLocalDBDone()

    // The records of the listed folders, in list order.
    function buildRecords() {
        var settings = clientSettingsPlugin
        var list = settings && Array.isArray(settings.localDBList) ? settings.localDBList : []
        var player = standalonePlayerPlugin
        return list.map(function (dir) {
            var type = settings.localDBType(dir)
            return {
                locInfo: player ? player.getLocInfo(dir, type) : null,
                recPath: recordingPath(dir, type),
                serverName: player ? player.getServerName(dir, type) : ""
            }
        })
    }
    function recordingPath(dir, type) {
        if (type === types.nvrBackup)
            return standalonePlayerPlugin ? String(standalonePlayerPlugin.getRecPathFromNVRBackup(dir) || "") : ""
        if (type === types.keslBackup)
            return String(dir)
        return ""
    }

    function initLocalDB(records) {
        var list = records !== undefined ? records : buildRecords()
        var plugin = topologyMgtPlugin
        if (tree)
            tree.collapseRootItem()
        if (plugin) {
            plugin.clearLocalDBLocations()
            list.forEach(function (r) {
                var hasLocations = r.locInfo !== null && r.locInfo !== undefined && r.locInfo !== ""
                                   && !(Array.isArray(r.locInfo) && r.locInfo.length === 0)
                if (!hasLocations && !r.serverName)
                    return
                if (r.recPath !== "")
                    plugin.addNewLocation(r.locInfo, r.recPath, r.serverName)
                else
                    plugin.addNewLocalDB(r.locInfo, r.serverName)
            })
        }
        locations = list
        if (tree)
            tree.expandRootItem()
        isInitLocalDBDone()
    }

    // One refresh: hands the databases over again when their records changed.
    function refresh() {
        var list = buildRecords()
        if (JSON.stringify(list) !== JSON.stringify(locations))
            initLocalDB(list)
    }

    Timer {
        id: refreshTimer
        objectName: "localDBRefreshTimer"
        interval: root.refreshTime
        repeat: true
        running: root.enableAutoRefresh
        onTriggered: root.refresh()
    }
    Connections {
        target: root.clientSettingsPlugin
        ignoreUnknownSignals: true
        function onLocalDBListChanged() {
            if (root.enableAutoRefresh)
                root.initLocalDB()
        }
    }
}
