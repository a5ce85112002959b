import QtQuick 2.15
import "../../js/Map.js" as OrderedMap

// The markers the GPS map holds, in the order they came: marker key -> {gpsId, signalCheckTimer,
// lastGpsInfo, colorIdx}. A live marker's key is its receiver's id, a playback marker's the id with
// "_pb"; each has the colour it was given and the receiver's last fix.
QtObject {
    id: root

    readonly property var dataMap: new OrderedMap.Map()
    // the marker's pictures: in the receiver's colour, with a low signal and with none
    readonly property var strongImages: ({
        "541a86": "../../img/settings_map_icon_gps_541a86.png",
        "192fff": "../../img/settings_map_icon_gps_192fff.png",
        "009fa8": "../../img/settings_map_icon_gps_009fa8.png",
        "cc9666": "../../img/settings_map_icon_gps_cc9666.png",
        "a40182": "../../img/settings_map_icon_gps_a40182.png",
        "ff79a2": "../../img/settings_map_icon_gps_ff79a2.png",
        "0068b7": "../../img/settings_map_icon_gps_0068b7.png",
        "ac6a00": "../../img/settings_map_icon_gps_ac6a00.png",
        "8b9bce": "../../img/settings_map_icon_gps_8b9bce.png",
        "056621": "../../img/settings_map_icon_gps_056621.png",
        "14a73b": "../../img/settings_map_icon_gps_14a73b.png",
        "a30018": "../../img/settings_map_icon_gps_a30018.png"
    })
    readonly property string lowSignalImage: "../../img/settings_map_icon_gps_default_lowSignal.svg"
    readonly property string noSignalImage: "../../img/settings_map_icon_gps_default_noSignal.svg"

    function emptyGpsInfo() {
        return { latitude: 0, longitude: 0, status: "", speedOverGround: 0, timestamp: 0 }
    }
    function _given(value) { return value !== undefined && value !== null }

    function getMarkerKeysById(id) {
        var keys = []
        dataMap.each(function (key, value) {
            if (String(value.gpsId) === String(id))
                keys.push(key)
        })
        return keys
    }
    function getAllMarkerKeys() { return dataMap.keys() }
    function getAllGPSIds() {
        var ids = []
        dataMap.each(function (key, value) {
            if (ids.indexOf(value.gpsId) < 0)
                ids.push(value.gpsId)
        })
        return ids
    }
    function contains(markerKey) { return dataMap.contains(markerKey) }
    function isEmpty() { return dataMap.length() === 0 }

    // Null or missing arguments take the defaults; the colour is the next of the twelve in turn.
    function insert(markerKey, gpsId, signalCheckTimer, lastGpsInfo, colorIdx) {
        var info = emptyGpsInfo()
        if (_given(lastGpsInfo)) {
            for (var k in info) {
                if (_given(lastGpsInfo[k]))
                    info[k] = lastGpsInfo[k]
            }
        }
        var entry = {
            gpsId: _given(gpsId) ? String(gpsId) : "",
            signalCheckTimer: _given(signalCheckTimer) ? signalCheckTimer : null,
            lastGpsInfo: info,
            colorIdx: _given(colorIdx) ? colorIdx : dataMap.length() % GPSColor.colorList.length
        }
        dataMap.insert(markerKey, entry)
        return entry
    }
    function remove(markerKey) {
        var entry = dataMap.value(markerKey)
        if (!entry)
            return
        dataMap.remove(markerKey)
        if (entry.signalCheckTimer) {
            entry.signalCheckTimer.stop()
            entry.signalCheckTimer.destroy()
        }
    }
    function clear() {
        getAllMarkerKeys().forEach(remove)
    }

    // Fields given as null or undefined keep their value; the entry's info, or null without one.
    function updateLastGpsInfo(markerKey, latitude, longitude, status, speedOverGround, timestamp) {
        var entry = dataMap.value(markerKey)
        if (!entry)
            return null
        var info = entry.lastGpsInfo
        if (_given(latitude)) info.latitude = latitude
        if (_given(longitude)) info.longitude = longitude
        if (_given(status)) info.status = status
        if (_given(speedOverGround)) info.speedOverGround = speedOverGround
        if (_given(timestamp)) info.timestamp = timestamp
        return info
    }
    function getGpsData(markerKey) { return dataMap.value(markerKey, null) }
    function getColorIndex(markerKey) {
        var entry = dataMap.value(markerKey)
        return entry ? entry.colorIdx : 0
    }
    function _colour(markerKey) { return GPSColor.colorList[getColorIndex(markerKey) % GPSColor.colorList.length] }
    function getColor(status, markerKey) {
        if (status === GPSSignalStatus.strong)
            return "#" + _colour(markerKey)
        return status === GPSSignalStatus.invalid ? GPSColor.invalidColor : GPSColor.noSignalColor
    }
    function getStatusImage(status, markerKey) {
        var picture = status === GPSSignalStatus.strong ? strongImages[_colour(markerKey)]
                : status === GPSSignalStatus.invalid ? lowSignalImage : noSignalImage
        return String(Qt.resolvedUrl(picture))
    }
    function getGpsId(markerKey) {
        var entry = dataMap.value(markerKey)
        return entry ? entry.gpsId : ""
    }
    function getCloneLastGpsInfo(markerKey) {
        var entry = dataMap.value(markerKey)
        var copy = emptyGpsInfo()
        if (entry) {
            for (var k in copy)
                copy[k] = entry.lastGpsInfo[k]
        }
        return copy
    }
}
