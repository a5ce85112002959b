import QtQuick 2.15
import "../../js/Logger.js" as Logger

// What the GPS map does with the GPS manager's answers and broadcasts, the display list, clicks on
// markers and playback: which receivers count and show, their markers, tracks and focus, and the
// panels of the focused receiver.
QtObject {
    id: logic

    property var map: null
    property var markerManager: null
    property var utility: null
    property var listPanel: null
    property var infoPanel: null
    property var warningPanel: null
    property var viewer: null
    property var gpsManager: typeof GPSManagerPlugin !== "undefined" ? GPSManagerPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var host: typeof framework !== "undefined" ? framework : null

    property bool settingMode: false
    property int signalCheckInterval: 60000
    property int signalWarningDelay: 3000
    property int lastPositionDelay: 500

    readonly property string focusKey: map ? map.focusMarkerKey : ""

    signal gpsRemoved(string markerKey)
    signal gpsMarkerClicked(string markerKey, string gpsId)
    signal gpsMarkerDisplayed(string markerKey, bool isDisplay)

    property Component _timerComponent: Component { Timer { repeat: false } }
    property Timer _warningTimer: Timer {
        interval: logic.signalWarningDelay
        repeat: false
        onTriggered: logic._showWarning(qsTr("GPS signal not found"))
    }
    property Timer _lastPositionTimer: Timer {
        interval: logic.lastPositionDelay
        repeat: false
        onTriggered: logic._askAllLastPositions()
    }
    readonly property bool warningPending: _warningTimer.running

    // ---- which receivers count and show ----

    function counted(gpsId) { return !settingMode || !utility.isLocalMountId(gpsId) }
    function shown(markerKey) {
        if (settingMode)
            return markerKey === focusKey
        return utility.isOnDisplayList(markerManager.getGpsId(markerKey))
    }
    function _countedIds() {
        return utility.allGPSIds().filter(function (id) { return id !== "" && counted(id) })
    }
    function _localeCountry() { return host && host.localeCountry ? String(host.localeCountry) : "" }
    function _showWarning(text) {
        if (warningPanel)
            warningPanel.show(text)
    }
    function _hideWarning() {
        _warningTimer.stop()
        if (warningPanel)
            warningPanel.hide()
    }
    // What the information panel shows of a marker: its receiver's name and last fix; a fix
    // reported without signal shows none whatever its status text.
    function infoOf(markerKey, status) {
        var info = markerManager.getCloneLastGpsInfo(markerKey)
        info.name = utility.getGPSDeviceName(markerManager.getGpsId(markerKey))
        if (status === GPSSignalStatus.none)
            info.status = ""
        return info
    }
    function _updatePanel(markerKey, status) {
        if (infoPanel)
            infoPanel.updateInfo(infoOf(markerKey, status))
    }

    // ---- the GPS list ----

    // The list's rows: live markers of receivers with a name, host and port, or from a mounted
    // database.
    function listRows() {
        var rows = []
        markerManager.getAllMarkerKeys().forEach(function (key) {
            if (utility.isPlaybackMarkerKey(key))
                return
            var id = markerManager.getGpsId(key)
            if (!utility.hasGPSCompletedInfo(id) && !utility.isLocalMountId(id))
                return
            rows.push({ idRole: id, nameRole: utility.getGPSDeviceName(id), relayPathRole: utility.getRelayPath(id),
                        colorIndexRole: markerManager.getColorIndex(key) })
        })
        return rows
    }
    function refreshList() {
        if (listPanel)
            listPanel.update(listRows())
    }
    // A row clicked: its receiver is focused, centred and detailed (a receiver playing back returns
    // to live first).
    function listClicked(gpsId) {
        var id = String(gpsId)
        if (!markerManager.contains(id))
            return
        gpsMarkerClicked(id, id)
        if (utility.isPlaybackMarkerKey(focusKey))
            stopPlayback()
        if (id !== focusKey)
            focus(id)
        map.setMarkerToCenter(id)
        if (infoPanel) {
            infoPanel.updateInfo(infoOf(id, GPSSignalStatus.fromFixStatus(markerManager.getCloneLastGpsInfo(id).status)))
            infoPanel.show()
        }
    }

    // ---- markers ----

    function _newTimer(markerKey) {
        var t = _timerComponent.createObject(logic, { interval: signalCheckInterval })
        t.triggered.connect(function () { logic._signalLost(markerKey) })
        return t
    }
    function _insertLive(gpsId) {
        var id = String(gpsId)
        if (!markerManager.contains(id))
            markerManager.insert(id, id, _newTimer(id), null, null)
    }
    function putMarker(markerKey, status) {
        var info = markerManager.getCloneLastGpsInfo(markerKey)
        var gpsId = markerManager.getGpsId(markerKey)
        var name = utility.isPlaybackMarkerKey(markerKey) || !markerManager.contains(utility.genPlaybackMarkerKey(gpsId))
                ? utility.getGPSDeviceName(gpsId) : ""
        map.addMarker(markerKey, name, info.latitude, info.longitude, markerManager.getStatusImage(status, markerKey),
                      markerManager.getColor(status, markerKey), shown(markerKey))
    }
    function _signalLost(markerKey) {
        if (!markerManager.contains(markerKey))
            return
        markerManager.updateLastGpsInfo(markerKey, null, null, "", null, null)
        putMarker(markerKey, GPSSignalStatus.none)
        if (markerKey === focusKey)
            _updatePanel(markerKey, GPSSignalStatus.none)
    }
    // Focus moves to `markerKey`; the bound viewer of another receiver closes, of the same one hides.
    function focus(markerKey) {
        var before = markerManager.getGpsId(focusKey)
        if (focusKey !== "" && markerKey !== focusKey && viewer) {
            if (before === markerManager.getGpsId(markerKey))
                viewer.hide()
            else
                viewer.close()
        }
        map.focusMarker(markerKey)
    }
    function removeMarker(markerKey) {
        if (markerKey === focusKey) {
            if (infoPanel)
                infoPanel.hide()
            if (viewer)
                viewer.close()
        }
        map.clearMarkerPath(markerKey)
        markerManager.remove(markerKey)
        gpsRemoved(markerKey)
    }
    function _askAllLastPositions() {
        markerManager.getAllGPSIds().forEach(function (id) {
            if (utility.hasGPSInModel(id) && counted(id))
                utility.getGPSLastPosition(id)
        })
    }

    // ---- page ready ----

    function pageReady() {
        var ids = _countedIds()
        var ordered = ids.filter(function (id) { return !utility.isLocalMountId(id) })
                .concat(ids.filter(function (id) { return utility.isLocalMountId(id) }))
        var first = ""
        for (var i = 0; i < ordered.length; ++i) {
            if (settingMode || utility.isOnDisplayList(ordered[i])) {
                first = ordered[i]
                break
            }
        }
        if (first !== "") {
            _warningTimer.restart()
            if (infoPanel)
                infoPanel.show()
        } else {
            _showWarning(qsTr("GPS signal not found"))
            map.findPlaceAndSetCenter(_localeCountry())
        }
        ids.forEach(_insertLive)
        if (first !== "")
            focus(first)
        if (!settingMode && !markerManager.isEmpty() && listPanel)
            listPanel.open(markerManager.getGpsId(focusKey), listRows())
        _lastPositionTimer.restart()
    }

    // ---- answers and broadcasts ----

    function liveFix(gpsInfo) {
        if (!gpsInfo)
            return
        var id = String(gpsInfo.id)
        if (!markerManager.contains(id) || !utility.hasGPSInModel(id) || !counted(id))
            return
        var status = GPSSignalStatus.fromFixStatus(gpsInfo.status)
        markerManager.updateLastGpsInfo(id, gpsInfo.latitude, gpsInfo.longitude,
                                        gpsInfo.status === undefined || gpsInfo.status === null ? "" : String(gpsInfo.status),
                                        gpsInfo.speedOverGround, gpsInfo.timestamp)
        if (id === focusKey) {
            if (map.enableUpdateCenter && shown(id))
                map.setCenter(gpsInfo.latitude, gpsInfo.longitude)
            _updatePanel(id, status)
            _hideWarning()
            if (infoPanel)
                infoPanel.show()
        }
        var entry = markerManager.getGpsData(id)
        if (entry.signalCheckTimer)
            entry.signalCheckTimer.restart()
        putMarker(id, status)
    }

    function lastPosition(success, gpsId, position) {
        var id = String(gpsId)
        if (!markerManager.contains(id) || !utility.hasGPSInModel(id) || !counted(id))
            return
        if (!success || !position) {
            if (id === focusKey)
                map.findPlaceAndSetCenter(_localeCountry())
            return
        }
        markerManager.updateLastGpsInfo(id, position.latitude, position.longitude, null, null, position.timestamp)
        if (id === focusKey) {
            map.changeMarkerPathFocusState(id)
            if (map.enableUpdateCenter)
                map.setCenter(position.latitude, position.longitude)
            _updatePanel(id, GPSSignalStatus.none)
        }
        putMarker(id, GPSSignalStatus.none)
    }

    function recordedFix(success, gpsId, record) {
        var key = utility.genPlaybackMarkerKey(gpsId)
        if (key !== focusKey || !markerManager.contains(key))
            return
        if (!success || !record) {
            putMarker(key, GPSSignalStatus.none)
            if (infoPanel)
                infoPanel.showMessage(qsTr("No data"))
            return
        }
        var status = GPSSignalStatus.fromFixStatus(record.status)
        if (map.enableUpdateCenter)
            map.setCenter(record.latitude, record.longitude)
        markerManager.updateLastGpsInfo(key, record.latitude, record.longitude,
                                        record.status === undefined || record.status === null ? "" : String(record.status),
                                        record.speedOverGround, record.timestamp)
        _updatePanel(key, status)
        _hideWarning()
        putMarker(key, status)
        if (shown(key) && !map.timelineDragging)
            map.updatePathPosition(key, record.latitude, record.longitude, markerManager.getColor(GPSSignalStatus.strong, key))
    }

    function recordPath(gpsId, markerKey, positions) {
        if (!positions || positions.length === 0 || !utility.hasGPSInModel(gpsId) || !counted(gpsId)
                || !markerManager.contains(markerKey) || !utility.isPlaybackMarkerKey(markerKey))
            return
        map.addPath(markerKey, positions.map(function (p) { return { lat: p.lat, lng: p.lng } }),
                    markerManager.getColor(GPSSignalStatus.strong, markerKey), shown(markerKey))
    }
    function recordPathFailed() { _showWarning(qsTr("Failed to load path")) }

    function gpsAdded(gpsId) {
        var id = String(gpsId)
        if (!utility.hasGPSInModel(id) || !counted(id))
            return
        _insertLive(id)
        if (clientSettings)
            clientSettings.addDisplayGPSes([id])
        refreshList()
        utility.getGPSLastPosition(id)
    }
    function gpsRenamed(success, gpsId) {
        if (!success)
            return
        markerManager.getMarkerKeysById(gpsId).forEach(function (key) {
            if (!utility.isPlaybackMarkerKey(key) && markerManager.contains(utility.genPlaybackMarkerKey(gpsId)))
                return
            map.setMarkerName(key, utility.getGPSDeviceName(gpsId))
        })
        refreshList()
    }
    function gpsDeleted(gpsId) {
        if (clientSettings)
            clientSettings.removeDisplayGPSes([String(gpsId)])
        markerManager.getMarkerKeysById(gpsId).forEach(removeMarker)
        refreshList()
    }
    function localMountUpdated(ids) {
        var listed = (ids || []).map(function (id) { return String(id) })
        var wasEmpty = markerManager.isEmpty()
        markerManager.getAllGPSIds().forEach(function (id) {
            if (!utility.hasGPSInModel(id) || (utility.isLocalMountId(id) && listed.indexOf(id) < 0))
                markerManager.getMarkerKeysById(id).forEach(removeMarker)
        })
        var added = []
        listed.forEach(function (id) {
            if (markerManager.contains(id) || !utility.hasGPSInModel(id) || !counted(id))
                return
            _insertLive(id)
            added.push(id)
        })
        if (wasEmpty && added.length > 0) {
            focus(added[0])
            map.enableUpdateCenter = true
        }
        added.forEach(function (id) { utility.getGPSLastPosition(id) })
        refreshList()
    }

    // ---- display list, clicks, playback ----

    function displayListChanged() {
        markerManager.getAllMarkerKeys().forEach(function (key) {
            var gpsId = markerManager.getGpsId(key)
            if (!markerManager.contains(key) || !counted(gpsId))
                return
            var visible = shown(key)
            if (key === focusKey && !visible && viewer)
                viewer.close()
            gpsMarkerDisplayed(key, visible)
            map.updateMarkerDisplay(key, visible)
            map.updatePathDisplay(key, visible)
            if (!visible && utility.isPlaybackMarkerKey(key) && key === focusKey)
                stopPlayback()
            Logger.info("GPS [" + key + "] display:" + visible, "GoogleMapWidget")
        })
    }

    function markerClicked(markerKey, position) {
        if (!markerManager.contains(markerKey))
            return
        var gpsId = markerManager.getGpsId(markerKey)
        gpsMarkerClicked(markerKey, gpsId)
        if (utility.isPlaybackMarkerKey(markerKey))
            return
        if (utility.isPlaybackMarkerKey(focusKey)) {
            var live = stopPlayback()
            if (markerKey !== live)
                focus(markerKey)
        } else if (markerKey !== focusKey) {
            focus(markerKey)
        }
        if (infoPanel)
            infoPanel.updateInfo(infoOf(markerKey,
                                        GPSSignalStatus.fromFixStatus(markerManager.getCloneLastGpsInfo(markerKey).status)))
        if (viewer) {
            viewer.close()
            var related = utility.getRelatedMapId(gpsId)
            if (related !== "")
                viewer.open(related, Qt.point(position ? position.x : 0, position ? position.y : 0))
        }
    }

    function startPlayback() {
        var live = focusKey
        if (live === "" || utility.isPlaybackMarkerKey(live) || !markerManager.contains(live))
            return ""
        var gpsId = markerManager.getGpsId(live)
        var info = markerManager.getCloneLastGpsInfo(live)
        info.status = ""
        var key = utility.genPlaybackMarkerKey(gpsId)
        markerManager.insert(key, gpsId, null, info, markerManager.getColorIndex(live))
        map.setMarkerPathOpacity(live, 0.5)
        map.setMarkerName(live, "")
        putMarker(key, GPSSignalStatus.none)
        focus(key)
        return key
    }
    function stopPlayback() {
        var key = focusKey
        if (!utility.isPlaybackMarkerKey(key))
            return ""
        var live = markerManager.getGpsId(key)
        map.clearMarkerPath(key)
        markerManager.remove(key)
        map.setMarkerPathOpacity(live, 1)
        focus(live)
        map.setMarkerName(live, utility.getGPSDeviceName(live))
        return live
    }

    function updateMarkerPathVisibility(gpsId) {
        focus(String(gpsId))
        map.setMarkerToCenter(String(gpsId))
        displayListChanged()
    }

    function clearAll() {
        _warningTimer.stop()
        _lastPositionTimer.stop()
        markerManager.getAllMarkerKeys().forEach(function (key) {
            map.cancelMarkerFocusAndCenterPin(key)
            map.clearMarkerPath(key)
            markerManager.remove(key)
        })
    }

    property Connections _gpsAnswers: Connections {
        target: logic.gpsManager
        ignoreUnknownSignals: true
        function onGpsInformationReceived(gpsInfo) { logic.liveFix(gpsInfo) }
        function onGetLastPositionResponsed(success, gpsId, position) { logic.lastPosition(success, gpsId, position) }
        function onGetRecordResponse(success, gpsId, record) { logic.recordedFix(success, gpsId, record) }
        function onAddGPSBroadcast(gpsId) { logic.gpsAdded(gpsId) }
        function onUpdateGPSResponse(success, gpsId) { logic.gpsRenamed(success, gpsId) }
        function onDeleteGPSBroadcast(gpsId) { logic.gpsDeleted(gpsId) }
        function onUpdateGPSInfoFromLocalMountResp(ids) { logic.localMountUpdated(ids) }
        function onUpdateGPSBroadcast(data) { logic.refreshList() }
    }
    property Connections _list: Connections {
        target: logic.listPanel
        ignoreUnknownSignals: true
        function onClicked(gpsId) { logic.listClicked(gpsId) }
        function onClosed() { logic.listPanel.close() }
    }
    property Connections _settings: Connections {
        target: logic.clientSettings
        ignoreUnknownSignals: true
        function onGpsDisplayListChanged() { logic.displayListChanged() }
    }
    property Connections _paths: Connections {
        target: logic.utility
        function onRecordPathReceived(gpsId, markerKey, positions) { logic.recordPath(gpsId, markerKey, positions) }
        function onRecordPathFailed(gpsId, markerKey) { logic.recordPathFailed() }
    }
    property Connections _page: Connections {
        target: logic.map
        ignoreUnknownSignals: true
        function onWebEngineViewReady() { logic.pageReady() }
        function onMarkerBeClicked(markerKey, markerPos) { logic.markerClicked(markerKey, markerPos) }
    }
}
