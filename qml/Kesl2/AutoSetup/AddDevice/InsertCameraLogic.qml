import QtQuick 2.15
import "../../Common"
import "DeviceRows.js" as Rows
import "."

// Sends found devices to the server as cameras: an RTSP device once by its streaming URL, any
// other device once per channel. getGroupID(i) names the recording group of the i-th device sent.
QtObject {
    id: root

    property var deviceManagerPlugin: typeof DeviceManagerPlugin !== "undefined" ? DeviceManagerPlugin : null
    property bool useNtp: true

    function _row(deviceModel, id) {
        var i = Rows.indexOfId(deviceModel, id)
        return i < 0 ? null : Rows.row(deviceModel, i)
    }
    function _isRtsp(r) { return r.brandRole === DeviceBrand.rtsp }

    function getNumAddedCamera(deviceModel, idList) {
        var n = 0
        for (var i = 0; i < idList.length; ++i) {
            var r = _row(deviceModel, idList[i])
            if (r)
                n += _isRtsp(r) ? 1 : Math.max(0, Number(r.channelNumRole) || 0)
        }
        return n
    }
    function insertCamera(deviceModel, idList, getGroupID) {
        for (var i = 0; i < idList.length; ++i) {
            var r = _row(deviceModel, idList[i])
            if (!r)
                continue
            if (_isRtsp(r)) {
                _sendByUrl(r, getGroupID(i))
                continue
            }
            var channels = Number(r.channelNumRole) || 0
            for (var n = 1; n <= channels; ++n)
                _send(r, n, getGroupID(i))
        }
    }
    // Sends one channel of one device again; false when the device no longer has that channel
    // (or is gone), in which case nothing is sent.
    function insertCameraByChannel(deviceModel, deviceID, channel, sequence, getGroupID) {
        var r = _row(deviceModel, deviceID)
        if (!r)
            return false
        if (_isRtsp(r)) {
            _sendByUrl(r, getGroupID(sequence))
            return true
        }
        var n = Number(channel)
        if (!(n >= 1 && n <= (Number(r.channelNumRole) || 0)))
            return false
        _send(r, n, getGroupID(sequence))
        return true
    }

    function _nameOf(r, channel) {
        var name = r.hostNameRole ? r.hostNameRole : (r.modelRole ? r.modelRole : r.ipRole)
        return (Number(r.channelNumRole) > 1) ? name + " " + channel : name
    }
    function _sendByUrl(r, groupId) {
        deviceManagerPlugin.insertCameraByStreamingUrl(r.ipRole, r.ipRole, r.userNameRole, r.passwordRole, r.portRole,
                                                       r.urlRole, r.macRole, groupId, false, r.streamingProtocolRole)
    }
    function _send(r, channel, groupId) {
        deviceManagerPlugin.insertCamera(_nameOf(r, channel), r.ipRole, r.userNameRole, r.passwordRole, r.macRole,
                                         r.portRole, String(channel), groupId, useNtp, r.brandRole,
                                         r.statusRole === DeviceStatusType.offlineAuthed, r.modelRole, r.useHTTPSRole,
                                         r.streamingProtocolRole)
    }
}
