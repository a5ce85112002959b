import QtQuick 2.15
import "../AddDevice/DeviceRows.js" as Rows

// The channels whose insert failed, one entry per device ({deviceID, deviceIP, devicePort,
// channels, errorCodes}), matched to the found devices by address and port. A failure that
// matches no found device keeps an entry of its own (no device id), so it is still shown and
// still counted, although it cannot be sent again.
QtObject {
    id: root

    property var deviceModel: null
    property var failedDeviceInfo: []

    function _deviceAt(ip, port) {
        var found = null
        var n = Rows.count(deviceModel)
        for (var i = 0; i < n; ++i) {
            var r = Rows.row(deviceModel, i)
            if (r && r.ipRole === ip && String(r.portRole) === String(port))
                found = r
        }
        return found
    }
    function composeFailedDeviceInfo(ip, port, channel, errorCode) {
        var dev = _deviceAt(ip, port)
        var id = dev ? dev.idRole : undefined
        var list = failedDeviceInfo.slice()
        for (var i = 0; i < list.length; ++i) {
            var e = list[i]
            var same = dev ? e.deviceID === id : (e.deviceID === undefined && e.deviceIP === ip
                                                  && String(e.devicePort) === String(port))
            if (same) {
                e.channels.push(String(channel))
                e.errorCodes.push(String(errorCode))
                failedDeviceInfo = list
                return
            }
        }
        list.push({ deviceID: id, deviceIP: ip, devicePort: dev ? dev.portRole : port,
                    channels: [String(channel)], errorCodes: [String(errorCode)] })
        failedDeviceInfo = list
    }
    function clearFailedDeviceInfo() { failedDeviceInfo = [] }
    function getFailedDeviceCount() {
        var n = 0
        for (var i = 0; i < failedDeviceInfo.length; ++i)
            n += failedDeviceInfo[i].channels.length
        return n
    }
}
