.import "Common.js" as Common
.import "DeviceQueryTypes.js" as T
.import com.korvane.nodeindex 1.0 as NodeIndex

// What views ask about devices. Every answer is read at call time from the models the main panel
// (`kesl2MainPanel`) publishes, so it is as fresh as the models; before they are filled, or for an
// id that names no node, every query answers its default and none throws. A node is found through
// the model's node index (NodeIndex.Nodes: one index per model and id role, kept current by the
// model's own change signals), a hash look-up whether the model is a tree or a tree of list models.

// The index's singleton, looked up once: a read through the module's name makes a type wrapper and
// looks the singleton up on every call.
var _nodes = NodeIndex.Nodes

// One look-up of the name: a context property is looked up anew on every read (`typeof` and the
// read would be two), and a cell given its camera asks a dozen queries.
function _panel() {
    try {
        return kesl2MainPanel || null
    } catch (e) {
        return null   // not published (yet)
    }
}

// One read of the property: each read of a model property wraps the model for the script anew.
function _model(name) {
    var p = _panel()
    var m = p ? p[name] : null
    return m ? m : null
}

function _id(nodeID) {
    return (nodeID === undefined || nodeID === null) ? "" : String(nodeID)
}

function _missing(v) {
    return v === undefined || v === null
}

function _or(v, defaultValue) {
    return v === undefined ? defaultValue : v
}

// ---- node lookup ---------------------------------------------------------------------------

// No id names no node (the empty id is the signed-in station's).
function _findIn(model, roleName, nodeID) {
    if (!model || _missing(nodeID))
        return undefined
    var index = _nodes.find(model, roleName, _id(nodeID))
    return index.valid ? index : undefined
}

// The node's value of a role, undefined when there is no such node.
function _valueIn(model, roleName, nodeID) {
    if (!model || _missing(nodeID))
        return undefined
    return _nodes.value(model, "idRole", _id(nodeID), roleName)
}

function indexInStdTopologyModel(nodeID) {
    return _findIn(_model("mdStdTopologyModel"), "idRole", nodeID)
}

function indexInFailoverTopologyModel(nodeID) {
    return _findIn(_model("mdFailoverTopologyModel"), "idRole", nodeID)
}

// One field of a topology node's record (its dataRole map): undefined when there is no such node
// or field. Only the field crosses into the script, not the record.
function _field(model, nodeID, key) {
    if (!model || _missing(nodeID))
        return undefined
    return _nodes.field(model, "idRole", _id(nodeID), "dataRole", key)
}

function _record(model, index) {
    if (!index)
        return undefined
    var rec = model.data(index, T.TopologyTreeRoles.dataRole)
    return (rec && typeof rec === "object") ? rec : undefined
}

function _inStd(nodeID) {
    return indexInStdTopologyModel(nodeID) !== undefined
}

function qryRoleFromStdTopologyModel(nodeID, role, defaultValue) {
    return _or(_field(_model("mdStdTopologyModel"), nodeID, role), defaultValue)
}

// ---- camera facts --------------------------------------------------------------------------

function _cam(nodeID, roleName) {
    return _valueIn(_model("mdCamInfoModel"), roleName, nodeID)
}

function _camFlag(nodeID, roleName) {
    var v = _cam(nodeID, roleName)
    return _missing(v) ? false : v
}

function isConnected(nodeID) { return _camFlag(nodeID, "connectedRole") }
function isRecording(nodeID) { return _camFlag(nodeID, "recordingRole") }
function isSupportAutoTracking(nodeID) { return _camFlag(nodeID, "suppAutoTrackingRole") }
function isSupportFocus(nodeID) { return _camFlag(nodeID, "suppFocusRole") }
function isSupportIris(nodeID) { return _camFlag(nodeID, "suppIrisRole") }
function isSupportZoom(nodeID) { return _camFlag(nodeID, "suppZoomRole") }
function isSupportMechanicalPtz(nodeID) { return _camFlag(nodeID, "suppMechPtzRole") }
function isSupportMechanicalZoom(nodeID) { return _camFlag(nodeID, "supportZoomModuleRole") }
function isSupportHumanDetection(nodeID) { return _camFlag(nodeID, "supportHumanDetectionRole") }
function isSupportTalk(nodeID) { return _camFlag(nodeID, "supportTalkRole") }
function isSupportWasher(nodeID) { return _camFlag(nodeID, "supportWasherRole") }
function isSupportSmartMotion(nodeID) { return _camFlag(nodeID, "suppSmartMotionRole") }
function isSupportAuthWebsocket(nodeID) { return _camFlag(nodeID, "authWebsocketRole") }

function focusSpeed(nodeID, defaultValue) {
    var v = _cam(nodeID, "focusSpeedRole")
    return _missing(v) ? (defaultValue === undefined ? 0 : defaultValue) : v
}

function qryCameraType(nodeID) {
    var v = _cam(nodeID, "camTypeRole")
    return _missing(v) ? "" : v
}

function qryIsVCACamera(nodeID) { return !!_cam(nodeID, "isVCARole") }
function qrySupportSmartVCACamera(nodeID) { return !!_cam(nodeID, "supportSmartVCARole") }

function isStereoCamera(nodeID) {
    var v = _cam(nodeID, "camModelRole")
    return !_missing(v) && String(v).indexOf("SC") === 0
}

// Dot-separated version parts compared as numbers; a missing or non-numeric part counts 0.
// Negative when a sorts before b.
function compareVersions(a, b) {
    var pa = String(a).split("."), pb = String(b).split(".")
    for (var i = 0; i < Math.max(pa.length, pb.length); ++i) {
        var x = parseInt(pa[i], 10), y = parseInt(pb[i], 10)
        x = isNaN(x) ? 0 : x
        y = isNaN(y) ? 0 : y
        if (x !== y)
            return x < y ? -1 : 1
    }
    return 0
}

var smartSearchIIMinVersion = "6.0.41"

function isSupportSmartSearchII(nodeID) {
    var version = _cam(nodeID, "vcaVersionRole")
    if (_missing(version) || String(version) === "")
        return false
    if (!isSupportSmartMotion(nodeID))
        return false
    if (compareVersions(version, smartSearchIIMinVersion) < 0)
        return false
    return isSupportAuthWebsocket(nodeID) === true
}

// Four-character brand codes of the camera model.
var _brands = {
    "KRVN": { id: T.DeviceBrand.korvane, name: T.DeviceBrandName.korvane },
    "ONVI": { id: T.DeviceBrand.onvif, name: T.DeviceBrandName.onvif },
    "URLC": { id: T.DeviceBrand.rtsp, name: T.DeviceBrandName.rtsp },
    "HNWL": { id: -1, name: T.DeviceBrandName.honeyWell }
}

function _brandOf(code) {
    return (!_missing(code) && _brands.hasOwnProperty(code)) ? _brands[code] : { id: -1, name: "" }
}

function qryCameraBrandId(nodeID) {
    return _brandOf(_cam(nodeID, "brandRole")).id
}

function qryCameraName(nodeID) {
    var v = _cam(nodeID, "nameRole")
    if (!_missing(v))
        return v
    v = _location(nodeID, "nameRole")
    return _missing(v) ? "" : v
}

// What a camera tile shows of its node, in one call: the answers of qryCameraName (name),
// qryLocationID (locationID), qryCameraBrandId (brandID), isNVRDevice (isNVRDevice) and
// qryLocationQueryFrom (queryFrom). Each model is looked up once for the node (the camera's parent
// station a second time when the node is no recorder itself): every cell given a camera asks them.
function cameraFacts(nodeID) {
    var facts = { name: "", locationID: "", brandID: -1, isNVRDevice: false, queryFrom: T.MediaQuerySource.localServer }
    if (_missing(nodeID))
        return facts
    var id = _id(nodeID)
    var cams = _model("mdCamInfoModel"), locs = _model("mdLocation"), std = _model("mdStdTopologyModel")
    var cam = cams ? _nodes.values(cams, "idRole", id, ["nameRole", "brandRole", "parentStationIDRole"]) : []
    var loc = locs ? _nodes.values(locs, "idRole", id, ["nameRole", "locationRole", "queryFromRole"]) : []
    var name = _missing(cam[0]) ? loc[0] : cam[0]
    if (!_missing(name))
        facts.name = name
    if (!_missing(loc[1]))
        facts.locationID = loc[1]
    if (!_missing(loc[2]))
        facts.queryFrom = loc[2]
    facts.brandID = _brandOf(cam[1]).id
    // A recorder itself, else its parent station's answer; false for a node the topology lacks.
    var own = std ? _nodes.fields(std, "idRole", id, "dataRole", ["isNVRStationRole"]) : []
    if (own.length > 0)
        facts.isNVRDevice = own[0] === true || (!_missing(cam[2]) && _field(std, cam[2], "isNVRStationRole") === true)
    return facts
}

// The models cameraFacts reads: a binding on this follows them when the main panel sets them anew.
function cameraFactSources() {
    return [_model("mdCamInfoModel"), _model("mdLocation"), _model("mdStdTopologyModel")]
}

// ---- device and station facts --------------------------------------------------------------

function qryDeviceIp(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "ipRole", "") }
function qryDevicePort(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "portRole", "") }
function qryDeviceUseSSL(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "useSSLRole", false) }
function qryWifiIp(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "wifiAddressRole", "") }
function qryPTSpeedLevel(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "ptSpeedLevelRole", 127) }
function qryZoomSpeedLevel(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "zoomSpeedLevelRole", 7) }

function qryPPTZAvailable(nodeID) {
    return qryRoleFromStdTopologyModel(nodeID, "supPPTZRole", false) === true
            && qryRoleFromStdTopologyModel(nodeID, "isPPTZEnabledRole", false) === true
}

function qryDeviceName(nodeID) {
    var name = qryCameraName(nodeID)
    if (name !== "")
        return name
    return qryRoleFromStdTopologyModel(nodeID, "nameRole", "")
}

function qryDeviceBrandName(nodeID) {
    var name = _brandOf(_cam(nodeID, "brandRole")).name
    if (name !== "")
        return name
    var own = qryRoleFromStdTopologyModel(nodeID, "brandRole", undefined)
    return _missing(own) ? "" : own
}

function _stationFact(nodeID, role) {
    if (_missing(nodeID))
        return ""
    return qryRoleFromStdTopologyModel(Common.getRelayPath(_id(nodeID)), role, "")
}

function qryStationIP(nodeID) { return _stationFact(nodeID, "ipRole") }
function qryStationHttpPort(nodeID) { return _stationFact(nodeID, "httpPortRole") }
function qryStationHttpsPort(nodeID) { return _stationFact(nodeID, "httpsPortRole") }
function qryStationPassword(nodeID) { return _stationFact(nodeID, "stationPasswordRole") }

// ---- server generation and kind ------------------------------------------------------------

function isKesl1(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "isProfessionalRole", false) === true }
function isKesl2(nodeID) { return qryRoleFromStdTopologyModel(nodeID, "isKesl2Role", false) === true }

// The node's own answer, else its parent station's (a camera's).
function _selfOrParentStation(nodeID, test) {
    if (!_inStd(nodeID))
        return false
    if (test(nodeID))
        return true
    var parent = _cam(nodeID, "parentStationIDRole")
    return _missing(parent) ? false : test(parent)
}

function isKesl1Device(nodeID) { return _selfOrParentStation(nodeID, isKesl1) }
function isKesl2Device(nodeID) { return _selfOrParentStation(nodeID, isKesl2) }

function _isNVRStation(nodeID) {
    return qryRoleFromStdTopologyModel(nodeID, "isNVRStationRole", false) === true
}

function isNVRDevice(nodeID) { return _selfOrParentStation(nodeID, _isNVRStation) }

function isP2pDevice(nodeID) {
    var v = qryRoleFromStdTopologyModel(nodeID, "p2pSerialNumberRole", undefined)
    return !_missing(v) && String(v) !== ""
}

function isTakenOver(nodeID) {
    return _field(_model("mdFailoverTopologyModel"), nodeID, "takenOverRole") === true
}

// false for a node the failover topology does not hold.
function qryTakenOverId(nodeID) {
    if (indexInFailoverTopologyModel(nodeID) === undefined)
        return false
    var v = _field(_model("mdFailoverTopologyModel"), nodeID, "takenOverIdRole")
    return _missing(v) ? "" : v
}

// ---- locations, presence, lists ------------------------------------------------------------

// Locations of sub-station cameras sit in child lists: the index holds them too.
function _location(nodeID, roleName) {
    return _valueIn(_model("mdLocation"), roleName, nodeID)
}

function qryLocationID(nodeID) {
    var v = _location(nodeID, "locationRole")
    return _missing(v) ? "" : v
}

function qryLocationQueryFrom(nodeID) {
    var v = _location(nodeID, "queryFromRole")
    return _missing(v) ? T.MediaQuerySource.localServer : v
}

function existedInLogicalTree(camID, relayPath, model) {
    var rp = _id(relayPath)
    var nodeID = rp === "" ? _id(camID) : rp + "/" + _id(camID)
    return _findIn(model, "cameraNodeIDRole", nodeID) !== undefined
}

function existedInLogicalTreeByNodeID(nodeID) {
    return _findIn(_model("mdLogicalTree"), "cameraNodeIDRole", nodeID) !== undefined
}

// The node ids the logical tree holds (its cameraNodeIDRole values), as an object used as a set,
// for views that test many nodes at once: read from the tree's index in one call.
function logicalTreeNodeIDs() {
    var ids = {}
    var m = _model("mdLogicalTree")
    var all = m ? _nodes.ids(m, "cameraNodeIDRole") : []
    for (var i = 0; i < all.length; ++i) {
        if (all[i] !== "")
            ids[all[i]] = true
    }
    return ids
}

// Ids of the cameras whose name matches `name` as a case-insensitive regular expression, in model
// order. The expression is built once per call; text that is no valid expression (a lone "(")
// matches nothing. The names come in one call (a call into the model per row cost more than the
// expression), the ids of the matching rows only.
function qryCamIdsByPartialName(name) {
    var m = _model("mdCamInfoModel")
    if (!m)
        return []
    var re
    try {
        re = new RegExp(_id(name), "i")
    } catch (e) {
        return []
    }
    var ids = []
    var names = _nodes.column(m, "nameRole")
    var n = names.length
    for (var row = 0; row < n; ++row) {
        var camName = names[row]
        if (!_missing(camName) && re.test(String(camName).toLowerCase()))
            ids.push(m.FindItemValue(row, "idRole"))
    }
    return ids
}

function getStationList(topologyTreeModel, treeViewCtrl) {
    var list = []
    if (!topologyTreeModel || !treeViewCtrl)
        return list
    treeViewCtrl.traversalAll(topologyTreeModel, null, function (index) {
        var rec = _record(topologyTreeModel, index)
        if (rec && rec.nodeTypeRole === T.TopologyNodeType.station && rec.connectedRole === true)
            list.push(rec.nodeIDRole)
    })
    return list
}

function queryAreaName(areaID) {
    var v = _valueIn(_model("mdAreaModel"), "nameRole", areaID)
    return _missing(v) ? "" : v
}
