import QtQuick 2.15
import "../GPS"
import "../../js/Common.js" as Common

// The receiver model of the GPS manager read by id, and the manager's position, record and path
// requests, each sent to the mounted databases or to the server as the receiver says. A path is
// fetched newest first in chunks of six hours; only the answers of the latest query of the marker
// being queried are chained, and each accepted answer reports every position fetched so far.
QtObject {
    id: root

    property var gpsManager: typeof GPSManagerPlugin !== "undefined" ? GPSManagerPlugin : null
    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var gpsModel: null
    property string queryingMarkerKey: ""
    readonly property real queryChunk: 6 * 3600 * 1000

    // An accepted path answer: positions ({lat, lng, timestamp}) oldest first, all of the span so far.
    signal recordPathReceived(string gpsId, string markerKey, var positions)
    signal recordPathFailed(string gpsId, string markerKey)

    readonly property string playbackSuffix: "_pb"
    function genPlaybackMarkerKey(gpsId) { return String(gpsId) + playbackSuffix }
    function isPlaybackMarkerKey(key) {
        var k = String(key === undefined || key === null ? "" : key)
        return k.length > playbackSuffix.length && k.lastIndexOf(playbackSuffix) === k.length - playbackSuffix.length
    }

    function _row(gpsId) {
        var m = gpsModel
        if (!m || gpsId === undefined || gpsId === null)
            return null
        var n = m.rowCount()
        for (var r = 0; r < n; ++r) {
            var index = m.index(r, 0)
            if (String(m.data(index, GPSModelRoles.idRole)) === String(gpsId))
                return index
        }
        return null
    }
    function _value(gpsId, role) {
        var index = _row(gpsId)
        return index ? gpsModel.data(index, role) : undefined
    }
    function _text(value) { return value === undefined || value === null ? "" : String(value) }
    function allGPSIds() {
        var ids = []
        var m = gpsModel
        if (!m)
            return ids
        for (var r = 0; r < m.rowCount(); ++r)
            ids.push(_text(m.data(m.index(r, 0), GPSModelRoles.idRole)))
        return ids
    }

    function getGPSDeviceName(gpsId) { return _text(_value(gpsId, GPSModelRoles.nameRole)) }
    function isLocalMountId(gpsId) { return _value(gpsId, GPSModelRoles.isMountRole) === true }
    function hasGPSInModel(gpsId) { return _row(gpsId) !== null }
    function hasGPSCompletedInfo(gpsId) {
        if (!hasGPSInModel(gpsId))
            return false
        var port = Number(_value(gpsId, GPSModelRoles.portRole))
        return getGPSDeviceName(gpsId) !== "" && _text(_value(gpsId, GPSModelRoles.hostRole)) !== ""
                && !isNaN(port) && port !== 0
    }
    function isOnDisplayList(gpsId) {
        var list = clientSettings ? clientSettings.gpsDisplayList : null
        if (!list)
            return false
        for (var i = 0; i < list.length; ++i) {
            if (String(list[i]) === String(gpsId))
                return true
        }
        return false
    }
    function getRelatedMapId(gpsId) {
        return _value(gpsId, GPSModelRoles.useRelatedMapRole) === true
                ? _text(_value(gpsId, GPSModelRoles.relatedMapRole)) : ""
    }
    function getRelayPath(gpsId) { return _text(_value(gpsId, GPSModelRoles.relayPathRole)) }
    function _localDBList() { return clientSettings && clientSettings.localDBList ? clientSettings.localDBList : [] }

    function getGPSLastPosition(gpsId) {
        if (!gpsManager)
            return
        if (isLocalMountId(gpsId))
            gpsManager.getLocalMountLastPosition(gpsId, _localDBList())
        else
            gpsManager.getLastPosition(gpsId, getRelayPath(gpsId))
    }
    function getGPSRecord(gpsId, timestamp) {
        if (!gpsManager)
            return
        if (isLocalMountId(gpsId))
            gpsManager.getLocalMountRecord(gpsId, _localDBList(), timestamp)
        else
            gpsManager.getRecord(gpsId, timestamp, getRelayPath(gpsId))
    }
    function changeQueryingMarkerKey(markerKey) { queryingMarkerKey = _text(markerKey) }

    // The span [start, end] newest first; nothing when the start is not before the end.
    function getGPSRecordPath(gpsId, start, end, markerKey) {
        if (!gpsManager || !(start < end))
            return
        changeQueryingMarkerKey(markerKey)
        if (isLocalMountId(gpsId)) {
            gpsManager.getLocalMountRecordPositions(gpsId, _localDBList(), start, end, markerKey)
            return
        }
        gpsManager.queryId = Common.guid()
        if (end - queryChunk > start)
            _ask(gpsId, end - queryChunk, end, markerKey, { start: start, end: end - queryChunk }, [])
        else
            _ask(gpsId, start, end, markerKey, { start: 0, end: 0 }, [])
    }
    function _ask(gpsId, start, end, markerKey, next, previous) {
        gpsManager.getRecordPositions(gpsId, getRelayPath(gpsId), start, end, {
            markerKey: markerKey, queryingId: gpsManager.queryId, nextQueryTime: next, previousPositions: previous
        })
    }
    function _points(positions) {
        var out = []
        for (var i = 0; positions && i < positions.length; ++i) {
            var p = positions[i]
            if (!p)
                continue
            out.push({ lat: Number(p.lat !== undefined ? p.lat : p.latitude),
                       lng: Number(p.lng !== undefined ? p.lng : p.longitude), timestamp: p.timestamp })
        }
        return out
    }
    function _answer(success, gpsId, positions, context) {
        var mounted = typeof context === "string"
        var key = mounted ? context : context && context.markerKey !== undefined ? _text(context.markerKey) : ""
        // the mounted databases answer with the marker key alone, the server with the context
        if (key === "" || key !== queryingMarkerKey || mounted !== isLocalMountId(gpsId))
            return
        if (!mounted && (!gpsManager || context.queryingId !== gpsManager.queryId))
            return
        if (!success) {
            recordPathFailed(_text(gpsId), key)
            return
        }
        var all = _points(positions).concat(mounted ? [] : (context.previousPositions || []))
        if (!mounted) {
            var next = context.nextQueryTime || { start: 0, end: 0 }
            if (next.start !== 0 || next.end !== 0) {
                if (next.end - queryChunk > next.start)
                    _ask(gpsId, next.end - queryChunk, next.end - 1000, key,
                         { start: next.start, end: next.end - queryChunk }, all)
                else
                    _ask(gpsId, next.start, next.end - 1000, key, { start: 0, end: 0 }, all)
            }
        }
        recordPathReceived(_text(gpsId), key, all)
    }

    property Connections _answers: Connections {
        target: root.gpsManager
        ignoreUnknownSignals: true
        function onGetRecordPositionsResponsed(success, gpsId, positions, context) {
            root._answer(success, gpsId, positions, context)
        }
    }
}
