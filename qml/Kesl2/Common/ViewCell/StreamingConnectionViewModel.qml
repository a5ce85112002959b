import QtQuick 2.15
import "../../js/Common.js" as Common
import "../../js/QryCtrl.js" as QryCtrl

// Where and how a camera tile opens its media: through the management server (relay on, a
// camera of the signed-in station, or a local database), or directly at the camera's sub-station
// with the station user.
QtObject {
    id: model

    property string ip: ""
    property int rtspPort: 3454
    property string username: ""
    property string password: ""
    property string relayPath: ""
    property bool sslEnable: true
    // The signed-in user is a directory account (the host's authType "ad"); the station user never is.
    property bool windowsADAuth: false

    property var clientSettings: typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
    property var serverInfoPlugin: typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
    property var host: typeof framework !== "undefined" ? framework : null

    readonly property bool relayOn: !!(clientSettings && clientSettings.substationStreamingRelay)

    // The node id with everything from its first "/" removed.
    function stationPart(nodeID) {
        var id = String(nodeID)
        var i = id.indexOf("/")
        return i < 0 ? id : id.substring(0, i)
    }

    function _inLocalDB(nodeID) {
        var list = clientSettings && clientSettings.localDBList ? clientSettings.localDBList : []
        for (var i = 0; i < list.length; ++i)
            if (String(list[i]) !== "" && String(nodeID).indexOf(String(list[i])) >= 0)
                return true
        return false
    }

    // Written as model.x: a bare name is written through a search of the whole context each time,
    // and every cell given a camera runs this.
    function changeConnectionSetting(nodeID) {
        var address = QryCtrl.qryWifiIp(stationPart(nodeID))
        if (!address)
            address = QryCtrl.qryStationIP(nodeID)
        model.ip = relayOn && host ? String(host.host) : String(address)
        model.sslEnable = !(model.ip === "127.0.0.1" || model.ip === "localhost")
        if (relayOn || Common.isRootStationCamera(nodeID) || _inLocalDB(nodeID)) {
            model.username = host ? String(host.username) : ""
            model.password = host ? String(host.password) : ""
            model.windowsADAuth = !!host && String(host.authType) === "ad"
            model.rtspPort = serverInfoPlugin ? (model.sslEnable ? serverInfoPlugin.httpsPort : serverInfoPlugin.httpPort) : 3454
            model.relayPath = Common.getRelayPath(nodeID)
        } else {
            model.username = "$$StationUser$$"
            model.password = String(QryCtrl.qryStationPassword(nodeID))
            model.windowsADAuth = false
            model.rtspPort = Number(model.sslEnable ? QryCtrl.qryStationHttpsPort(nodeID) : QryCtrl.qryStationHttpPort(nodeID))
            model.relayPath = ""
        }
    }

    function updateIp(stationNodeId, connected) {
        ip = String(connected ? QryCtrl.qryWifiIp(stationNodeId) : QryCtrl.qryDeviceIp(stationNodeId))
    }

    function setPassword(newPassword) {
        password = newPassword
    }
}
