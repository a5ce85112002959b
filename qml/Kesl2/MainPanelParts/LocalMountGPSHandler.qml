import QtQuick 2.15
import "../js/Logger.js" as Logger

// GPS of the locally mounted databases: tells the GPS manager what each mounted database holds and
// keeps the displayed GPS devices in step when a database is added, removed or replaced.
Item {
    id: root
    visible: false

    property bool active: false
    readonly property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    readonly property var player: typeof StandalonePlayerPlugin !== "undefined" ? StandalonePlayerPlugin : null
    // folder -> GPS id of the last look (a removed database may not answer any more)
    property var knownIds: ({})

    function gpsInfo(folder) {
        if (!player || !clientSettings)
            return null
        var info = player.getGPSInfo(folder, clientSettings.localDBType(folder))
        return info && typeof info === "object" ? info : null
    }
    function gpsId(info) {
        if (!info)
            return undefined
        var id = info.gpsID !== undefined ? info.gpsID : info.idRole !== undefined ? info.idRole : info.id
        return id === undefined || id === null || String(id) === "" ? undefined : id
    }

    function update() {
        if (!clientSettings || typeof GPSManagerPlugin === "undefined" || GPSManagerPlugin === null)
            return
        var folders = clientSettings.localDBList || []
        var list = []
        var ids = {}
        for (var i = 0; i < folders.length; ++i) {
            var info = gpsInfo(folders[i])
            if (!info)
                continue
            list.push(info)
            if (gpsId(info) !== undefined)
                ids[folders[i]] = gpsId(info)
        }
        knownIds = ids
        GPSManagerPlugin.updateGPSInfoFromLocalMount(list)
    }

    Connections {
        target: root.clientSettings
        ignoreUnknownSignals: true
        function onLocalDBListChanged() {
            if (root.active)
                root.update()
        }
        function onAddLocalDBResp(success, localDBPath) {
            if (!success)
                return
            var id = root.gpsId(root.gpsInfo(localDBPath))
            if (id === undefined)
                return
            root.clientSettings.addDisplayGPSes([id])
            Logger.info("Add gps to display list by local db mounted:" + id, "Main panel")
        }
        function onRemoveLocalDBResp(success, localDBPath) {
            if (!success)
                return
            var id = root.knownIds[localDBPath]
            if (id === undefined)
                id = root.gpsId(root.gpsInfo(localDBPath))
            if (id === undefined)
                return
            root.clientSettings.removeDisplayGPSes([id])
            Logger.info("Remove gps from display list by local db mounted:" + id, "Main panel")
        }
        function onUpdateLocalDBResp(success, oldLocalDBPath, newLocalDBPath) {
            if (!success)
                return
            var oldId = root.knownIds[oldLocalDBPath]
            if (oldId === undefined)
                oldId = root.gpsId(root.gpsInfo(oldLocalDBPath))
            var newId = root.gpsId(root.gpsInfo(newLocalDBPath))
            if (oldId === undefined || newId === undefined || String(oldId) === String(newId))
                return
            root.clientSettings.addDisplayGPSes([newId])
            root.clientSettings.removeDisplayGPSes([oldId])
            Logger.info("Add gps (" + newId + ") and remove gps (" + oldId + ") from display list by local db mounted",
                        "Main panel")
        }
    }
}
