.pragma library
.import "ResultTableFixtures.js" as Table

// The plug-in answers of the device and analytics event searches: a small device tree (some devices
// not searchable), a result list refilled by each search, picture-view settings kept across views.

// node types of the topology trees
var camera = 0, station = 1

function node(id, name, type, supported, children) {
    var data = { idRole: id, nodeIDRole: id, nameRole: name, nodeTypeRole: type, connectedRole: true }
    if (supported !== undefined)
        data.supportedDevice = supported
    var row = { idRole: id, dataRole: data }
    if (children)
        row.children = { items: children }
    return row
}

//   R  Root Station (searchable)
//     C_1 Front door, C_2 Back door (searchable), C_3 Hall (not marked), C_4 Yard (marked false)
//     S_1  Station 1 (searchable): S_1/C_1 Garage (searchable)
function devices() {
    return { kind: "topology", items: [
        node("R", "Root Station", station, true, [
            node("C_1", "Front door", camera, true), node("C_2", "Back door", camera, true),
            node("C_3", "Hall", camera), node("C_4", "Yard", camera, false),
            node("S_1", "Station 1", station, true, [node("S_1/C_1", "Garage", camera, true)])
        ])
    ] }
}
// the devices checked at start: every searchable one (stations follow their devices: S_1 checked,
// the root, holding unsearchable ones, partly checked)
var searchable = ["C_1", "C_2", "S_1/C_1"]

// Every role name of the tab's result models: a flavour's own roles are some of them, and it must not
// name the others.
var tabRoleNames = ["stationName", "deviceName", "eventType", "time", "messageType", "seqNum", "ruleId",
                    "peerIPAddress", "deviceIPAddress", "originatorIPAddress", "direction", "deviceRole",
                    "domainPeerAndPortPath", "peerIPAndServerPort", "description", "deviceID", "timestamp"]

// n event rows of the "searchEvent" kind; types cycle through `typeIds`
function events(n, typeIds) {
    var items = []
    for (var i = 0; i < n; ++i) {
        var t = 1765620000000 + i * 60000
        items.push({ stationName: "Station " + (i % 3), deviceName: "Camera " + i, eventType: typeIds[i % typeIds.length],
                     time: "2026-12-13 10:" + (i % 60 < 10 ? "0" : "") + (i % 60) + ":00", deviceID: "C_" + (i % 4 + 1),
                     timestamp: t, description: "Event " + i })
    }
    return { kind: "searchEvent", items: items }
}

// A security record of the "searchEvent" kind at a local time ([year, month (1-12), day, hour,
// minute]) of an event type (its number or label); the other fields tell the row apart.
function securityEvent(when, type, i) {
    function two(n) { return (n < 10 ? "0" : "") + n }
    return { stationName: "Station " + (i % 2), deviceName: "Camera " + i, eventType: type,
             time: when[0] + "-" + two(when[1]) + "-" + two(when[2]) + " " + two(when[3] || 0) + ":" + two(when[4] || 0) + ":00",
             messageType: "Msg " + i, seqNum: String(1000 + i), ruleId: "R" + i, peerIPAddress: "10.0.0." + i,
             deviceIPAddress: "192.168.1." + i, originatorIPAddress: "172.16.0." + i, direction: i % 2 ? "Inbound" : "Outbound",
             deviceRole: "Server", domainPeerAndPortPath: "peer" + i + ".example:443/path", peerIPAndServerPort: "10.0.0." + i + ":8443",
             deviceID: "C_1", timestamp: 0 }
}
// n security records an hour apart from 2026-12-13 00:30, types cycling through 0, 1, 2
function securityEvents(n) {
    var items = []
    for (var i = 0; i < n; ++i)
        items.push(securityEvent([2026, 12, 13, i % 24, 30], i % 3, i))
    return items
}

// Makes the fakes answer: the search fills `rows` events and finishes on a later turn; exports
// answer `exportOk` (undefined: no answer); the picture-view settings live in `settings`.
function install(fakes, modelFixture, state) {
    state.results = modelFixture.build(events(0, ["MO"]))
    fakes.event.returns = {
        getPageModel: function (owner) { return modelFixture.pageModel(owner, state.results) },
        queryEvent: function () {
            modelFixture.refill(state.results, events(state.rows, state.typeIds || ["MO"]))
            fakes.event.emitLater("queryEventFinished")
            return true
        },
        queryTrendMicroEvent: function () {
            modelFixture.refill(state.results, { kind: "searchEvent", items: state.security || securityEvents(state.rows) })
            fakes.event.emitLater("queryEventFinished")
            return true
        },
        exportToCsv: function () {
            if (state.exportOk !== undefined)
                fakes.event.emitLater("exportFinished", state.exportOk)
            return true
        }
    }
    state.tree = modelFixture.build(state.emptyTree ? { kind: "topology", items: [] } : devices())
    var tree = function (owner) { return modelFixture.idFilterModel(owner, state.tree) }
    fakes.topology.returns = { getGeneralDeviceModel: tree, getSmartVCADeviceModel: tree, getTrendMicroDeviceModel: tree }
    fakes.settings.exportPath = state.exportPath || ""
    fakes.settings.returns = {
        generalEventSearchChartVisibility: function () { return state.settings.general === true },
        setGeneralEventSearchChartVisibility: function (v) { state.settings.general = v },
        smartVcaEventSearchChartVisibility: function () { return state.settings.smartVca === true },
        setSmartVcaEventSearchChartVisibility: function (v) { state.settings.smartVca = v },
        trendMicroEventSearchChartVisibility: function () { return state.settings.trendMicro === true },
        setTrendMicroEventSearchChartVisibility: function (v) { state.settings.trendMicro = v }
    }
}

// the first item under `root` (depth first, visible children too) whose objectName is `name`
function find(root, name) { return Table.find(root, name) }
function findAll(root, name, out) {
    out = out || []
    if (!root)
        return out
    if (root.objectName === name)
        out.push(root)
    var kids = root.data || root.children || []
    for (var i = 0; i < kids.length; ++i)
        findAll(kids[i], name, out)
    return out
}

// A deterministic generator (xorshift) of test tags: printable ASCII, blanks and a few non-ASCII
// letters and symbols.
function randomTags(seed, count) {
    var s = seed >>> 0
    function next() {
        s ^= s << 13; s >>>= 0
        s ^= s >>> 17
        s ^= s << 5; s >>>= 0
        return s
    }
    var extra = ["é", "ß", "中", "日本", "ü", "€", "😀", "\u00a0", "ø", "ñ"]
    var tags = []
    for (var i = 0; i < count; ++i) {
        var len = 1 + next() % 8
        var t = ""
        for (var k = 0; k < len; ++k) {
            var pick = next() % 10
            t += pick < 7 ? String.fromCharCode(32 + next() % 95) : pick < 8 ? " " : extra[next() % extra.length]
        }
        tags.push(t)
    }
    return tags
}
