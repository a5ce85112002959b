import QtQuick 2.15
import "."
import "ResultPanel"
import "../../../js/QryCtrl.js" as QryCtrl
import "../../../js/Common.js" as Common
import "../../../js/Layout.js" as Layout

// What the alarm list tab shows and does: the live list of unhandled alarms or a search's pages,
// the alarms selected (kept by alarm id, so that rows coming and going keep them), the status
// changes, muting, the export list and the play panel. The tab calls start() once made and
// finish() when it goes.
//   vm.queryAlarm(["0"], ["0", "1"], from, to, [""], [])   // the search state, page 1
//   vm.changeSelection([0, 2]); vm.setSelectionFalseAlarm()
QtObject {
    id: vm

    // the plug-in objects (absent outside the host)
    property var alarmSearch: typeof AlarmSearchPlugin !== "undefined" ? AlarmSearchPlugin : null
    property var snapshotSaver: typeof SnapshotSaverPlugin !== "undefined" ? SnapshotSaverPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var logManager: typeof LogManagerPlugin !== "undefined" ? LogManagerPlugin : null
    property var serverInfo: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null

    readonly property int preEventTime: 10000
    readonly property int pageSize: 50

    property string state: AlarmSearchCommon.stateLive
    readonly property bool isLive: state === AlarmSearchCommon.stateLive
    property var liveModel: null
    property var resultPageModel: null
    readonly property var resultSourceModel: resultPageModel && resultPageModel.sourceModel !== undefined
                                             ? resultPageModel.sourceModel : null
    readonly property var alarmModel: isLive ? liveModel : resultPageModel
    // rows of the live list, or of the whole search (not only the page shown)
    property int alarmModelCount: 0

    property var selectedAlarmId: []
    property var selectedTimecardId: []
    readonly property bool multipleSelection: selectedAlarmId.length > 1
    readonly property bool hasSelectedAlarm: selectedAlarmId.length > 0

    property int displayMode: AlarmSearchCommon.listMode
    readonly property bool isListMode: displayMode === AlarmSearchCommon.listMode
    readonly property bool isThumbnailMode: displayMode === AlarmSearchCommon.thumbnailMode
    readonly property bool showSoundingIcon: isLive

    // the play panel
    property bool showAlarmPlayPanel: false
    property string alarmPlayPanelTitle: ""
    property real playTimestamp: 0
    property var alarmNodeIdList: []
    property int playIndexForAlarmPlayPanel: 0
    readonly property string nodeIDForAlarmPlayPanel: playIndexForAlarmPlayPanel >= 0
                                                      && playIndexForAlarmPlayPanel < alarmNodeIdList.length
                                                      ? String(alarmNodeIdList[playIndexForAlarmPlayPanel]) : ""
    readonly property bool showNextPlayButton: playIndexForAlarmPlayPanel < alarmNodeIdList.length - 1
    readonly property bool showPreviousPlayButton: playIndexForAlarmPlayPanel > 0
    // the gallery's playing tile
    property var viewCell: null

    signal openMuteSettingPanel()
    signal tableViewSelectionChanged(int row)
    signal resetSelection(var rows)
    signal openDetailPanel(int row)
    signal updateDetailPanel(int row)
    signal resetDetailPanel()
    signal startSearching(var triggerTypeList, var statusTypeList, var startTime, var endTime, var relayPathList,
                          var rules)
    signal finishSearching()
    signal clickBackToLive()
    signal playVideo(var nodeId, real timestamp)
    signal pauseVideo()
    signal showThumbnailSearchPanel(var nodeID, var timestamp, var resolution)

    // ---- lifecycle ----------------------------------------------------------------------------

    function start(owner) {
        if (alarmSearch) {
            liveModel = alarmSearch.getLiveModel(owner)
            resultPageModel = alarmSearch.getResultPageModel(owner)
            if (resultPageModel && typeof resultPageModel.setPageSize === "function")
                resultPageModel.setPageSize(pageSize)
            alarmSearch.queryUnhandledAlarm()
        }
        if (clientSettings && typeof clientSettings.alarmSearchDisplayMode === "function") {
            var m = Number(clientSettings.alarmSearchDisplayMode())
            displayMode = m === AlarmSearchCommon.thumbnailMode ? m : AlarmSearchCommon.listMode
        }
        recount()
    }
    function finish() {
        if (alarmSearch) {
            alarmSearch.clearLiveModel()
            alarmSearch.clearResultModel()
        }
        if (clientSettings)
            clientSettings.setAlarmSearchDisplayMode(displayMode)
        if (snapshotSaver)
            snapshotSaver.clearSnapshotCache()
    }

    // ---- states -------------------------------------------------------------------------------

    function queryAlarm(triggerTypeList, statusTypeList, startTime, endTime, relayPathList, rules) {
        alarmModelCount = 0
        if (alarmSearch)
            alarmSearch.queryAlarm(triggerTypeList, statusTypeList, startTime, endTime, relayPathList, rules)
        state = AlarmSearchCommon.stateSearch
        if (resultPageModel && typeof resultPageModel.switchToPage === "function")
            resultPageModel.switchToPage(1)
        recount()
    }
    function backToLive() {
        state = AlarmSearchCommon.stateLive
        if (alarmSearch)
            alarmSearch.queryUnhandledAlarm()
        recount()
    }
    function setDisplayMode(mode) {
        var m = Number(mode)
        if (m === AlarmSearchCommon.listMode || m === AlarmSearchCommon.thumbnailMode)
            displayMode = m
    }

    // ---- rows ---------------------------------------------------------------------------------

    function rowCount() { return alarmModel && typeof alarmModel.rowCount === "function" ? alarmModel.rowCount() : 0 }
    function getAlarmDataByRow(row, role) {
        var m = alarmModel
        if (!m || row < 0 || row >= rowCount())
            return undefined
        return m.data(m.index(row, 0), role)
    }
    function text(v) { return v === undefined || v === null ? "" : String(v) }
    function alarmIdOf(row) { return text(getAlarmDataByRow(row, ResultModelRole.alarmID)) }
    function rowOfAlarm(alarmId) {
        var id = text(alarmId)
        if (id === "")
            return -1
        for (var r = 0, n = rowCount(); r < n; ++r) {
            if (alarmIdOf(r) === id)
                return r
        }
        return -1
    }
    // the alarm's time in ms: a number as it is, a text as the server's local time
    function alarmTimeOf(row) {
        var v = getAlarmDataByRow(row, ResultModelRole.time)
        if (v === undefined || v === null || v === "")
            return 0
        if (typeof v === "number")
            return v
        if (v instanceof Date)
            return v.getTime()
        if (serverInfo && typeof serverInfo.getTimestamp === "function") {
            var t = serverInfo.getTimestamp(String(v), "yyyy/MM/dd hh:mm:ss")
            if (t && t.length > 0 && Number(t[0]) > 0)
                return Number(t[0])
        }
        var d = Date.parse(String(v).replace(/\//g, "-").replace(" ", "T"))
        return isNaN(d) ? 0 : d
    }
    function recount() {
        var m = isLive ? liveModel : resultSourceModel
        alarmModelCount = m && typeof m.rowCount === "function" ? m.rowCount() : 0
    }
    // After rows came or went: the selection stays on the alarms still listed.
    function rowsChanged() {
        recount()
        var ids = [], cards = [], rows = []
        for (var i = 0; i < selectedAlarmId.length; ++i) {
            var r = rowOfAlarm(selectedAlarmId[i])
            if (r < 0)
                continue
            ids.push(selectedAlarmId[i])
            cards.push(selectedTimecardId[i])
            rows.push(r)
        }
        if (ids.length !== selectedAlarmId.length) {
            selectedAlarmId = ids
            selectedTimecardId = cards
        }
        resetSelection(rows)
    }

    // ---- selection ----------------------------------------------------------------------------

    function changeSelection(rows) {
        var ids = [], cards = []
        var list = rows ? Array.prototype.slice.call(rows) : []
        for (var i = 0; i < list.length; ++i) {
            var r = Number(list[i])
            var id = alarmIdOf(r)
            if (id === "" || ids.indexOf(id) >= 0)
                continue
            ids.push(id)
            cards.push(text(getAlarmDataByRow(r, ResultModelRole.timecardId)))
        }
        selectedAlarmId = ids
        selectedTimecardId = cards
    }
    function selectedRows() {
        var rows = []
        for (var i = 0; i < selectedAlarmId.length; ++i) {
            var r = rowOfAlarm(selectedAlarmId[i])
            if (r >= 0)
                rows.push(r)
        }
        return rows.sort(function (a, b) { return a - b })
    }
    function isSelected(row) {
        var id = alarmIdOf(row)
        return id !== "" && selectedAlarmId.indexOf(id) >= 0
    }
    // A click in the thumbnail grid: Ctrl toggles the alarm, Shift takes the rows from the previous
    // click to this one, a plain click takes this one alone.
    function clickOnThumbnailView(mouse, currentIndex, previousIndex) {
        var mods = mouse && mouse.modifiers !== undefined ? mouse.modifiers : Qt.NoModifier
        var rows
        if (mods & Qt.ControlModifier) {
            rows = selectedRows()
            var at = rows.indexOf(currentIndex)
            if (at >= 0)
                rows.splice(at, 1)
            else
                rows.push(currentIndex)
        } else if ((mods & Qt.ShiftModifier) && previousIndex >= 0) {
            rows = []
            var lo = Math.min(previousIndex, currentIndex), hi = Math.max(previousIndex, currentIndex)
            for (var r = lo; r <= hi; ++r)
                rows.push(r)
        } else {
            rows = [currentIndex]
        }
        changeSelection(rows)
        resetSelection(selectedRows())
        tableViewSelectionChanged(currentIndex)
    }

    // ---- processing ---------------------------------------------------------------------------

    property string lastUpdateRelayPath: ""
    // the alarm whose row takes the focus when the updated ones leave the list ("" for row 0)
    property string focusAlarmIdAfterUpdate: ""

    function updateAlarm(alarmIdList, status, comment, relayPath) {
        var ids = alarmIdList ? Array.prototype.slice.call(alarmIdList).map(text) : []
        lastUpdateRelayPath = text(relayPath)
        var first = -1
        for (var i = 0; i < ids.length; ++i) {
            var r = rowOfAlarm(ids[i])
            if (r >= 0 && (first < 0 || r < first))
                first = r
        }
        focusAlarmIdAfterUpdate = first > 0 ? alarmIdOf(first - 1) : ""
        if (alarmSearch)
            alarmSearch.updateAlarm(ids, parseInt(status, 10), text(comment), lastUpdateRelayPath)
    }
    function setSelectionFalseAlarm() {
        if (hasSelectedAlarm)
            updateAlarm(selectedAlarmId.slice(), "2", "", "")
    }
    function muteAlarm(durationMinutes) {
        if (!hasSelectedAlarm)
            return
        var cards = []
        selectedTimecardId.forEach(function (c) {
            if (cards.indexOf(c) < 0)
                cards.push(c)
        })
        if (alarmSearch)
            alarmSearch.muteAlarm(cards, true, Number(durationMinutes) * 60)
        setSelectionFalseAlarm()
    }
    function checkToOpenMuteSettingPanel() {
        if (isLive && hasSelectedAlarm)
            openMuteSettingPanel()
    }
    function stopAlarmSound(row) {
        if (!isLive)
            return
        var id = alarmIdOf(row)
        if (id === "")
            return
        if (alarmSearch)
            alarmSearch.stopAlarmSound(id)
        if (logManager)
            logManager.addOperationalLog("StopAlarmSound", [{ param: text(getAlarmDataByRow(row, ResultModelRole.name)) }])
    }
    function showSoundingIconForThumbnailView(row) {
        return isLive && !!getAlarmDataByRow(row, ResultModelRole.sounding)
    }
    function showHighlight(row) {
        return isLive && text(getAlarmDataByRow(row, ResultModelRole.status)) === qsTr("New")
    }
    function updateFinished(relayPath, results) {
        if (text(relayPath) !== lastUpdateRelayPath)
            return
        var answered = (results ? Array.prototype.slice.call(results) : []).map(function (e) {
            return text(e !== null && typeof e === "object" ? e.alarmId : e)
        })
        var listed = answered.filter(function (id) { return rowOfAlarm(id) >= 0 })
        var row = -1
        if (listed.length === 0) {
            row = rowOfAlarm(focusAlarmIdAfterUpdate)
            if (row < 0)
                row = 0
        } else {
            row = rowOfAlarm(listed[0])
        }
        if (row < 0 || row >= rowCount()) {
            resetDetailPanel()
            return
        }
        changeSelection([row])
        resetSelection([row])
        tableViewSelectionChanged(row)
        updateDetailPanel(row)
    }

    // ---- export -------------------------------------------------------------------------------

    function cameraRecord(nodeID, cellIndex) {
        return {
            cameraName: QryCtrl.qryCameraName(nodeID),
            cellIndex: cellIndex,
            hasRecording: true,
            isVCACamera: !!(QryCtrl.qryIsVCACamera(nodeID) || QryCtrl.qrySupportSmartVCACamera(nodeID)),
            locationId: QryCtrl.qryLocationID(nodeID),
            queryFrom: QryCtrl.qryLocationQueryFrom(nodeID),
            relayPath: Common.getRelayPath(nodeID)
        }
    }
    function cameraIdsOf(row) {
        var xml = getAlarmDataByRow(row, ResultModelRole.alarmRawXML)
        if (!snapshotSaver || xml === undefined)
            return []
        var ids = snapshotSaver.parseAlarmActionCamId(xml)
        return ids ? Array.prototype.slice.call(ids).map(text) : []
    }
    function getExportList() {
        var list = []
        var rows = selectedRows()
        for (var i = 0; i < rows.length; ++i) {
            var ids = cameraIdsOf(rows[i])
            var cameras = ids.map(function (id, k) { return cameraRecord(id, k) })
            var n = Math.max(1, Math.ceil(Math.sqrt(ids.length)))
            var layout = n < Layout.squareLayoutMap.length ? Layout.squareLayoutMap[n] : { cellnumber: n * n, cellRect: [] }
            list.push({ alarmName: text(getAlarmDataByRow(rows[i], ResultModelRole.name)),
                        timestamp: alarmTimeOf(rows[i]), cameraList: cameras,
                        layout: JSON.parse(JSON.stringify(layout)) })
        }
        return list
    }

    // ---- snapshots and playing ----------------------------------------------------------------

    function retrieveSnapshot(alarmId, alarmRawXml, alarmRelayPath) {
        if (snapshotSaver)
            snapshotSaver.getSnapshot(alarmId, alarmRawXml, alarmRelayPath)
    }
    function openAlarmPlayPanel(alarmId, nodeId, alarmNodeIDList, timestamp) {
        pauseVideo()
        var list = alarmNodeIDList ? Array.prototype.slice.call(alarmNodeIDList).map(text) : []
        var at = list.indexOf(text(nodeId))
        if (at < 0) {
            list.unshift(text(nodeId))
            at = 0
        }
        alarmPlayPanelTitle = text(getAlarmDataByRow(rowOfAlarm(alarmId), ResultModelRole.name))
        alarmNodeIdList = list
        playIndexForAlarmPlayPanel = at
        playTimestamp = timestamp
        showAlarmPlayPanel = true
    }
    function closeAlarmPlayPanel() { showAlarmPlayPanel = false }
    function playbackAlarmVideo(alarmId, nodeId) {
        var t = alarmTimeOf(rowOfAlarm(alarmId)) - preEventTime
        playVideo(nodeId, t)
    }
    function playNextClip() {
        if (showNextPlayButton)
            ++playIndexForAlarmPlayPanel
    }
    function playPreviousClip() {
        if (showPreviousPlayButton)
            --playIndexForAlarmPlayPanel
    }
    function openThumbnailSearchPanel(nodeID, timestamp, resolution) {
        closeAlarmPlayPanel()
        showThumbnailSearchPanel(nodeID, timestamp, resolution)
    }
    function setViewCell(cell) { viewCell = cell }

    // ---- the plug-in's answers ----------------------------------------------------------------

    property list<QtObject> _links: [
        Connections {
            target: vm.alarmSearch
            ignoreUnknownSignals: true
            function onUpdateAlarmFinished(relayPath, results) { vm.updateFinished(relayPath, results) }
            function onQueryAlarmFinished() {
                vm.recount()
                vm.finishSearching()
            }
        },
        Connections {
            target: vm.alarmModel
            ignoreUnknownSignals: true
            function onRowsInserted() { vm.rowsChanged() }
            function onRowsRemoved() { vm.rowsChanged() }
            function onModelReset() { vm.rowsChanged() }
        },
        Connections {
            target: vm.resultSourceModel
            ignoreUnknownSignals: true
            function onRowsInserted() { vm.recount() }
            function onRowsRemoved() { vm.recount() }
            function onModelReset() { vm.recount() }
        },
        Connections {
            target: vm.liveModel
            ignoreUnknownSignals: true
            function onRemovedAlarms(list) { vm.dropSnapshots(list) }
        },
        Connections {
            target: vm.resultSourceModel
            ignoreUnknownSignals: true
            function onRemovedAlarms(list) { vm.dropSnapshots(list) }
        }
    ]
    function dropSnapshots(list) {
        if (!snapshotSaver || !list)
            return
        for (var i = 0; i < list.length; ++i) {
            var e = list[i]
            if (e)
                snapshotSaver.removeSnapshotCache(text(e.alarmId), text(e.relayPath))
        }
    }
}
