.import "Common.js" as Common
.import "DeviceQueryTypes.js" as T
.import "QueryBatch.js" as Batch

// What views ask about devices. Every answer is read at call time from the models the main panel
// (`kesl2MainPanel`) publishes, so it is as fresh as the models; before they are filled, or for an
// id that names no node, every query answers its default and none throws. Each query is a linear
// or recursive search of a model: callers in bindings pay it on every re-evaluation. Inside a query
// batch (QueryBatch.js: one synchronous call, such as a panel's fill) each search is made once.

// One look-up of the name: a context property is looked up anew on every read (`typeof` and the
// read would be two), and a cell given its camera asks a dozen queries.
function _panel() {
    try {
        return kesl2MainPanel || null
    } catch (e) {
        return null   // not published (yet)
    }
}

function _model(name) {
    var p = _panel()
    return p && p[name] ? p[name] : null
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
function _findIn(model, role, nodeID) {
    if (!model || _missing(nodeID))
        return undefined
    return Batch.answer(model, "find\u0001" + role + "\u0001" + _id(nodeID), function () {
        return _search(model, role, nodeID)
    })
}

function _search(model, role, nodeID) {
    var start = model.index(0, 0)
    if (!start.valid)
        return undefined
    var hits = model.match(start, role, _id(nodeID), 1,
                           Qt.MatchFixedString | Qt.MatchCaseSensitive | Qt.MatchRecursive)
    return hits.length > 0 ? hits[0] : undefined
}

function indexInStdTopologyModel(nodeID) {
    return _findIn(_model("mdStdTopologyModel"), T.TopologyTreeRoles.idRole, nodeID)
}

function indexInFailoverTopologyModel(nodeID) {
    return _findIn(_model("mdFailoverTopologyModel"), T.TopologyTreeRoles.idRole, nodeID)
}

function _record(model, index) {
    if (!index)
        return undefined
    var rec = model.data(index, T.TopologyTreeRoles.dataRole)
    return (rec && typeof rec === "object") ? rec : undefined
}

// In the program the main panel holds the topology plug-in's list models, each row's children in its
// child model: a recursive match does not go down into those, so a node below the top level is found
// by its id through the model itself. Trees of item models (hierarchical views) are matched.
function _isListTree(model) {
    return model !== null && typeof model.FindItemValueEx === "function" && typeof model.FindItem === "function"
}

// Within a batch the callers share one record: they only read it.
function _recordOf(model, nodeID, indexOf) {
    if (!model || _missing(nodeID))
        return undefined
    return Batch.answer(model, "record\u0001" + _id(nodeID), function () {
        if (!_isListTree(model))
            return _record(model, indexOf(nodeID))
        var rec = model.FindItemValueEx(_id(nodeID), "dataRole", true)
        return (rec && typeof rec === "object") ? rec : undefined
    })
}

function _inStd(nodeID) {
    var m = _model("mdStdTopologyModel")
    if (_isListTree(m))
        return !_missing(nodeID) && m.FindItem(_id(nodeID), true) !== null
    return indexInStdTopologyModel(nodeID) !== undefined
}

function _stdRecord(nodeID) {
    return _recordOf(_model("mdStdTopologyModel"), nodeID, indexInStdTopologyModel)
}

function _failoverRecord(nodeID) {
    return _recordOf(_model("mdFailoverTopologyModel"), nodeID, indexInFailoverTopologyModel)
}

function qryRoleFromStdTopologyModel(nodeID, role, defaultValue) {
    var rec = _stdRecord(nodeID)
    return rec ? _or(rec[role], defaultValue) : defaultValue
}

// ---- camera facts --------------------------------------------------------------------------

function _cam(nodeID, roleName) {
    var m = _model("mdCamInfoModel")
    if (!m || _missing(nodeID))
        return undefined
    return Batch.answer(m, "cam\u0001" + roleName + "\u0001" + _id(nodeID), function () {
        return m.FindItemValue(String(nodeID), roleName)
    })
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
    var loc = _model("mdLocation")
    // locations of sub-station cameras sit in child models
    v = loc && !_missing(nodeID) ? loc.FindItemValueEx(String(nodeID), "nameRole", true) : undefined
    return _missing(v) ? "" : v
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
    var rec = _stdRecord(nodeID)
    return (rec && !_missing(rec.brandRole)) ? rec.brandRole : ""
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
    var rec = _failoverRecord(nodeID)
    return rec ? rec.takenOverRole === true : false
}

function qryTakenOverId(nodeID) {
    var rec = _failoverRecord(nodeID)
    if (!rec)
        return false
    return _missing(rec.takenOverIdRole) ? "" : rec.takenOverIdRole
}

// ---- locations, presence, lists ------------------------------------------------------------

function _location(nodeID, roleName) {
    var m = _model("mdLocation")
    if (!m || _missing(nodeID))
        return undefined
    return Batch.answer(m, "location\u0001" + roleName + "\u0001" + _id(nodeID), function () {
        return m.FindItemValueEx(String(nodeID), roleName, true)
    })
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
    return _findIn(model, T.LogicalTreeRoles.cameraNodeIDRole, nodeID) !== undefined
}

function existedInLogicalTreeByNodeID(nodeID) {
    return _findIn(_model("mdLogicalTree"), T.LogicalTreeRoles.cameraNodeIDRole, nodeID) !== undefined
}

// The node ids the logical tree holds (its cameraNodeIDRole values), as an object used as a set,
// for views that test many nodes at once: one walk of the tree instead of one search per node.
// The walk follows both kinds of tree the main panel may hold: a model with child rows, and the
// tree-model library's list models, whose rows carry their children as a model of their own
// ("childModelRole"). A caller that can read a plain item model natively gives `valuesOf(model,
// role)`, which answers every row's value of the role (children included) as a list, or null for a
// model it cannot read; such a model is then not walked row by row here.
function logicalTreeNodeIDs(valuesOf) {
    var ids = {}
    var seen = []
    function walk(model, parent) {
        if (!model || typeof model.rowCount !== "function")
            return
        if (parent === undefined) {
            if (seen.indexOf(model) >= 0)
                return // a model met twice is walked once
            seen.push(model)
            var all = typeof valuesOf === "function" && typeof model.FindItemValue !== "function"
                    ? valuesOf(model, T.LogicalTreeRoles.cameraNodeIDRole) : null
            if (all) {
                for (var i = 0; i < all.length; ++i)
                    ids[all[i]] = true
                return
            }
        }
        var n = parent === undefined ? model.rowCount() : model.rowCount(parent)
        for (var r = 0; r < n; ++r) {
            var idx = parent === undefined ? model.index(r, 0) : model.index(r, 0, parent)
            var id = model.data(idx, T.LogicalTreeRoles.cameraNodeIDRole)
            if (!_missing(id) && id !== "")
                ids[String(id)] = true
            if (model.rowCount(idx) > 0)
                walk(model, idx)
            else if (parent === undefined && typeof model.FindItemValue === "function")
                walk(model.FindItemValue(r, "childModelRole"), undefined)
        }
    }
    walk(_model("mdLogicalTree"), undefined)
    return ids
}

// Ids of the cameras whose name matches `name` as a case-insensitive regular expression, in model
// order. The expression is built once per call; text that is no valid expression (a lone "(")
// matches nothing.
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
    var n = m.count
    for (var row = 0; row < n; ++row) {
        var camName = m.FindItemValue(row, "nameRole")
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
    var m = _model("mdAreaModel")
    var v = m ? m.FindItemValue(_id(areaID), "nameRole") : undefined
    return _missing(v) ? "" : v
}
