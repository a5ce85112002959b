.pragma library

// Topologies, error rows and resource rows of the dashboard suites, and the fakes' answers over them.
//
// A topology is a list of stations below the management server (id ""):
//   { id: "S_1", name, ip, connected, redundant, takesOver: "<id>", cameras: n }
// A station's parent is the id before its last "/" ("S_2/S_3" is below "S_2"; "S_1" below the root).

function _parentOf(id) {
    var cut = id.lastIndexOf("/")
    return cut < 0 ? "" : id.slice(0, cut)
}

function _record(s, failover) {
    var r = { idRole: s.id, nodeIDRole: s.id, nodeTypeRole: 1, nameRole: s.name || ("Station " + s.id),
              ipRole: s.ip || "10.0.0.1", connectedRole: s.connected !== false }
    if (s.redundant)
        r.redundantServerRole = true
    if (failover && s.takesOver !== undefined) {
        r.takenOverRole = true
        r.takenOverIdRole = s.takesOver
    }
    return r
}

// The standard and fail-over topology descriptions (kind "topology").
function descriptions(stations, rootCameras) {
    function build(failover) {
        var root = _record({ id: "", name: "Root Station", ip: "10.0.0.100" }, failover)
        var byId = { "": root }
        var kids = { "": [] }
        for (var c = 0; c < (rootCameras || 0); ++c)
            kids[""].push({ idRole: "C_" + c, nodeIDRole: "C_" + c, nodeTypeRole: 0, nameRole: "Camera " + c })
        stations.forEach(function (s) {
            var r = _record(s, failover)
            byId[s.id] = r
            kids[s.id] = []
            for (var i = 0; i < (s.cameras || 0); ++i) {
                var cid = s.id + "/C_" + i
                kids[s.id].push({ idRole: cid, nodeIDRole: cid, nodeTypeRole: 0, nameRole: "Camera " + cid })
            }
            kids[_parentOf(s.id)].push(r)
        })
        for (var id in byId)
            if (kids[id].length > 0)
                byId[id].children = { items: kids[id] }
        return { kind: "topology", items: [root] }
    }
    return { standard: build(false), failover: build(true) }
}

// Builds the topology, publishes it through `panel` (a FixtureMainPanel: hierarchical views, or the
// list models themselves as the program's main panel holds them when `asLists`) and makes the
// topology fake hand it out; returns the standard topology's list model.
function useTopology(benchControl, modelFixture, panel, topologyFake, stations, rootCameras, asLists) {
    var d = descriptions(stations, rootCameras)
    var std = modelFixture.build(d.standard)
    var failover = modelFixture.build(d.failover)
    panel.mdStdTopologyModel = asLists ? std : modelFixture.hierarchical(std)
    panel.mdFailoverTopologyModel = asLists ? failover : modelFixture.hierarchical(failover)
    benchControl.setContextProperty("kesl2MainPanel", panel)
    topologyFake.returns = {
        getStandardTopologyModel: std,
        getFailoverTopologyModel: failover,
        getFilteredStandardTopologyModel: function (owner) { return modelFixture.idFilterModel(owner, std) }
    }
    return std
}

// Error rows (kind "systemError"): [category, name, device, timestamp, station].
function errorDescription(rows) {
    return { kind: "systemError", items: rows.map(function (r, i) {
        var rec = { idRole: "E_" + i, errorCategoryRole: r[0], errorNameRole: r[1], triggerDeviceNameRole: r[2],
                    timestampRole: r[3], stationIDRole: r[4] }
        return rec
    }) }
}

// Resource rows (kind "systemResource"): [title, type, threshold, usage list].
function resourceDescription(rows) {
    return { kind: "systemResource", items: rows.map(function (r) {
        return { titleRole: r[0], subtitleRole: r[0] === "Network" ? "Bandwidth" : "", typeRole: r[1],
                 thresholdRole: r[2], usageListRole: r[3] }
    }) }
}

// A 60-second usage list rising to `last`.
function usage(last) {
    var list = []
    for (var i = 0; i < 60; ++i)
        list.push(Math.max(0, last - (59 - i) * 0.5))
    return list
}
