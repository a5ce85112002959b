import QtQuick 2.15
import "../../../Common/Topology"
import "../../../js/d3-hierarchy.js" as D3
import "."

// What the dashboard shows, rebuilt from the station-only view of the topology: the management
// server and its sub-stations laid out as a tree (root at 0, 0, one row of 100 px a level), the links
// between them, the disconnected stations, the fail-over pairs with their shared colours, and the
// selected station whose errors and resources the monitor reports.
//
// Station ids are paths ("S_2/S_3" is below "S_2"); the management server's id is "". The selection
// starts at "-1" (nothing) and becomes "" (the management server) when the tab first shows.
Item {
    id: vm

    readonly property QtObject monitor: typeof SystemMonitorPlugin !== "undefined" ? SystemMonitorPlugin : null
    readonly property QtObject topology: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null

    property string selectedID: "-1"
    property string focusStationName: ""
    property int selectedStationCount: 0
    property int selectedCameraCount: 0
    property bool waitingConnect: false
    property bool showNotSupportSystemMonitor: false

    property var stationTree: null           // the copied tree of node records (children arrays)
    property var stationList: []             // {ip, stationID, stationName, x, y} in pre-order
    property var stationLinkList: []         // {p1: {x, y}, p2: {x, y}} per parent-child link
    property var disconnectedStationList: []
    property var takenOverPairs: ({})        // redundant server id -> id of the station it takes over
    property var takenOverProcessingColorMap: ({})
    // The layout's extent: {minX, minY, maxX, maxY} of the station points (all 0 when empty).
    property var layoutBounds: ({ minX: 0, minY: 0, maxX: 0, maxY: 0 })
    readonly property var stationErrorList: monitor && monitor.stationErrorList ? monitor.stationErrorList : []
    readonly property var nodeSize: [100, 100]
    readonly property var processingColors: ["#a66317", "#852eff", "#6d8763", "#09afff", "#d91fa4",
                                             "#9db9d4", "#00bb00", "#eeeeee", "#ebd200", "#00a637"]

    property int systemErrorCategoryFilter: SystemErrorCategoryType.all
    property QtObject systemErrorModel: null
    property QtObject systemResourceModel: null
    property QtObject filteredTopologyModel: null

    // The monitor's values of the selected station were refreshed.
    signal systemResourceChanged(int cpu, int memory, var networkList)
    // The lists above were rebuilt.
    signal stationInfoUpdated()

    // ---- the diagram ----------------------------------------------------------------------------

    function _field(rec, name, fallback) {
        return rec && rec[name] !== undefined && rec[name] !== null ? rec[name] : fallback
    }

    // The fields of a row the diagram copies.
    readonly property var _stationFields: ["nodeIDRole", "nodeTypeRole", "idRole", "nameRole", "ipRole", "connectedRole",
                                            "redundantServerRole"]

    // The rows of tree model `m` in pre-order as columns: `parent` (each row's parent as its number
    // in that order, -1 at the top) and a list per field of `fields`. The plug-in's filter models
    // hand them over in one call; any other model is walked here, a row's fields read from the
    // whole record its data() hands out.
    function _columnsOf(m, fields) {
        if (typeof m.columns === "function")
            return m.columns(fields)
        var dataRole = TopologyTreeRoles.dataRole
        var out = { parent: [] }
        fields.forEach(function (f) { out[f] = [] })
        function walk(parent, parentRow) {
            var n = parent ? m.rowCount(parent) : m.rowCount()
            for (var i = 0; i < n; ++i) {
                var idx = parent ? m.index(i, 0, parent) : m.index(i, 0)
                var rec = m.data(idx, dataRole)
                var row = out.parent.length
                out.parent.push(parentRow)
                for (var f = 0; f < fields.length; ++f)
                    out[fields[f]].push(rec ? rec[fields[f]] : undefined)
                walk(idx, row)
            }
        }
        walk(null, -1)
        return out
    }

    // The filtered model copied depth first into plain records with `children`; a row that is no
    // station hands its stations to the nearest station above it. The first top-level station is the
    // root (null without one).
    function readTopologyModel() {
        var m = filteredTopologyModel
        if (!m)
            return null
        var c = _columnsOf(m, _stationFields)
        var parents = c.parent, types = c.nodeTypeRole, nodeIDs = c.nodeIDRole, ids = c.idRole, names = c.nameRole,
            ips = c.ipRole, connected = c.connectedRole, redundant = c.redundantServerRole
        var station = TopologyNodeType.station
        function text(v) { return v !== undefined && v !== null ? String(v) : "" }
        var top = []
        var into = []       // per row: the list its own rows' stations go into
        for (var i = 0; i < parents.length; ++i) {
            var list = parents[i] < 0 ? top : into[parents[i]]
            if (types[i] === station) {
                var nodeID = nodeIDs[i]
                var node = { nodeIDRole: nodeID !== undefined && nodeID !== null ? nodeID : "", nodeTypeRole: station,
                             idRole: text(ids[i]), nameRole: text(names[i]), ipRole: text(ips[i]),
                             connectedRole: connected[i] !== false, redundantServerRole: redundant[i] === true,
                             children: [] }
                list.push(node)
                into.push(node.children)
            } else {
                into.push(list)
            }
        }
        return top.length > 0 ? top[0] : null
    }

    function updateStationInfo() {
        var tree = readTopologyModel()
        var stations = [], links = [], disconnected = [], pairs = {}, colours = {}
        var bounds = { minX: 0, minY: 0, maxX: 0, maxY: 0 }
        if (tree) {
            var root = D3.hierarchy(tree)
            D3.tree().nodeSize(nodeSize)(root)
            var colourIndex = 0
            var failoverModel = _panelModel("mdFailoverTopologyModel")
            var host = typeof framework !== "undefined" && framework ? String(framework.host) : ""
            bounds = { minX: root.x, minY: root.y, maxX: root.x, maxY: root.y }
            root.eachBefore(function (n) {
                var d = n.data
                stations.push({ ip: d.idRole === "" ? host : d.ipRole, stationID: d.idRole,
                                stationName: d.nameRole, x: n.x, y: n.y })
                bounds.minX = Math.min(bounds.minX, n.x); bounds.maxX = Math.max(bounds.maxX, n.x)
                bounds.minY = Math.min(bounds.minY, n.y); bounds.maxY = Math.max(bounds.maxY, n.y)
                if (n.parent)
                    links.push({ p1: { x: n.parent.x, y: n.parent.y }, p2: { x: n.x, y: n.y } })
                var link = _linkStates[d.idRole]
                if (link === undefined ? !d.connectedRole : !link)
                    disconnected.push(d.idRole)
                var pair = _takenOverIn(failoverModel, d.idRole)
                if (pair !== "") {
                    var taken = pair
                    pairs[d.idRole] = taken
                    colours[d.idRole] = colours[taken] = processingColors[colourIndex % processingColors.length]
                    ++colourIndex
                }
            })
        }
        stationTree = tree
        layoutBounds = bounds
        takenOverPairs = pairs
        takenOverProcessingColorMap = colours
        disconnectedStationList = disconnected
        stationLinkList = links
        stationList = stations
        refreshSelectedStation()
        stationInfoUpdated()
    }

    // ---- selection --------------------------------------------------------------------------------

    function select(stationID) {
        var id = String(stationID)
        if (id === selectedID)
            return
        selectedID = id
        if (monitor)
            monitor.checkSupportSystemMonitor(id)
        showNotSupportSystemMonitor = false
        waitingConnect = true
        if (monitor)
            monitor.focusStationResource = id
        var node = findStationNode(stationTree, id)
        focusStationName = node ? node.nameRole : qsTr("VMS station")
        if (systemErrorModel)
            systemErrorModel.setFilterParentStationID(id)
        refreshSelectedStation()
    }

    function refreshSelectedStation() {
        var node = findStationNode(stationTree, selectedID)
        selectedStationCount = node ? countStationNode(node, TopologyNodeType.station) : 0
        selectedCameraCount = calcCameraCount(_unfilteredTopology(), selectedID)
    }

    // Whether `id` is `ancestor` itself (orSame) or a station below it, by id path: "S_1" is not
    // above "S_10".
    function _isBelow(id, ancestor, orSame) {
        if (ancestor === "" || id === "-1")
            return false
        return (orSame && id === ancestor) || id.indexOf(ancestor + "/") === 0
    }

    function _stationRemoved(id) {
        if (_isBelow(selectedID, String(id), true))
            select("")
        updateStationInfo()
    }

    // The connection signals' last word per station: it outranks the model's flag, which the
    // plug-in may update later than it signals.
    property var _linkStates: ({})

    function _connectionChanged(id, connected) {
        id = String(id)
        if (!connected && _isBelow(selectedID, id, false))
            select("")
        _linkStates[id] = !!connected
        updateStationInfo()
    }

    // ---- look-ups ---------------------------------------------------------------------------------

    function findStationNode(tree, id) {
        if (!tree)
            return null
        var stack = [tree]
        while (stack.length > 0) {
            var n = stack.pop()
            if (n.idRole === id)
                return n
            for (var i = n.children.length - 1; i >= 0; --i)
                stack.push(n.children[i])
        }
        return null
    }

    function countStationNode(tree, type) {
        if (!tree)
            return 0
        var count = tree.nodeTypeRole === type ? 1 : 0
        for (var i = 0; i < tree.children.length; ++i)
            count += countStationNode(tree.children[i], type)
        return count
    }

    // The ids of the subtree, pre-order.
    function getStationNameList(tree) {
        var ids = []
        function walk(n) {
            ids.push(n.idRole)
            n.children.forEach(walk)
        }
        if (tree)
            walk(tree)
        return ids
    }

    // The main panel's shared topology models: list models of the tree-model library in the program
    // (each row's children in its child model), hierarchical item models in some hosts; the two
    // look-ups below read either.
    function _panelModel(name) {
        return typeof kesl2MainPanel !== "undefined" && kesl2MainPanel ? kesl2MainPanel[name] : null
    }
    function _unfilteredTopology() { return _panelModel("mdStdTopologyModel") }

    // The id of the station that node `id` of the fail-over topology takes over ("" when none). A
    // list model answers the two fields by name, without handing out its item.
    function _takenOverIn(model, id) {
        if (!model)
            return ""
        if (typeof model.FindItemValueEx === "function") {
            if (model.FindItemValueEx(id, "takenOverRole", true) !== true)
                return ""
            var listed = model.FindItemValueEx(id, "takenOverIdRole", true)
            return listed === undefined || listed === null ? "" : String(listed)
        }
        var start = model.index(0, 0)
        var hits = start.valid ? model.match(start, TopologyTreeRoles.idRole, id, 1,
                                             Qt.MatchFixedString | Qt.MatchCaseSensitive | Qt.MatchRecursive) : []
        var rec = hits.length > 0 ? model.data(hits[0], TopologyTreeRoles.dataRole) : undefined
        return rec && rec.takenOverRole === true ? String(_field(rec, "takenOverIdRole", "")) : ""
    }

    // Camera nodes under the node `id` of a topology model (0 when it has no such node).
    function calcCameraCount(model, id) {
        if (!model || id === "-1")
            return 0
        var camera = TopologyNodeType.camera
        var count = 0
        if (typeof model.FindItem === "function") {
            var item = model.FindItem(String(id), true)
            var lists = item ? [item.getData("childModelRole")] : []
            while (lists.length > 0) {
                var list = lists.pop()
                if (!list)
                    continue
                for (var r = 0; r < list.count; ++r) {
                    if (list.FindItemValue(r, "nodeTypeRole") === camera)
                        ++count
                    var sub = list.FindItemValue(r, "childModelRole")
                    if (sub)
                        lists.push(sub)
                }
            }
            return count
        }
        var start = model.index(0, 0)
        var hits = start.valid ? model.match(start, TopologyTreeRoles.idRole, String(id), 1,
                                             Qt.MatchFixedString | Qt.MatchCaseSensitive | Qt.MatchRecursive) : []
        var stack = hits.length > 0 ? [hits[0]] : []
        while (stack.length > 0) {
            var idx = stack.pop()
            var n = model.rowCount(idx)
            for (var i = 0; i < n; ++i) {
                var child = model.index(i, 0, idx)
                var data = model.data(child, TopologyTreeRoles.dataRole)
                if (data && data.nodeTypeRole === camera)
                    ++count
                if (model.hasChildren(child))
                    stack.push(child)
            }
        }
        return count
    }

    function _station(id) {
        for (var i = 0; i < stationList.length; ++i)
            if (stationList[i].stationID === id)
                return stationList[i]
        return null
    }

    function isConnectedByStationID(id) { return disconnectedStationList.indexOf(String(id)) < 0 }
    function isSelectedStationDisConnected() { return selectedID !== "-1" && !isConnectedByStationID(selectedID) }

    function getStationErrorNumber(id) {
        var list = stationErrorList
        for (var i = 0; i < list.length; ++i)
            if (list[i] && String(list[i].stationID) === String(id))
                return Number(list[i].errorNumber) || 0
        return 0
    }

    function isRedundantServer(id) {
        var node = findStationNode(stationTree, String(id))
        return node ? node.redundantServerRole === true : false
    }

    function getProcessingColor(id) {
        var c = takenOverProcessingColorMap[String(id)]
        return c === undefined ? "" : c
    }

    function _nameOf(id) {
        var s = _station(id)
        return s ? s.stationName : ""
    }

    function getStationTooltip(id) {
        id = String(id)
        if (takenOverPairs[id] !== undefined)
            return qsTr("The redundant server is backing up %1").arg(_nameOf(takenOverPairs[id]))
        for (var redundant in takenOverPairs) {
            if (takenOverPairs[redundant] === id)
                return qsTr("The server is being backing up by %1").arg(_nameOf(redundant))
        }
        var s = _station(id)
        return s ? s.stationName + "\n" + s.ip : ""
    }

    // ---- the error list ---------------------------------------------------------------------------

    function setFilterString(text) {
        if (systemErrorModel)
            systemErrorModel.setFilterFixedString(text)
    }

    onSystemErrorCategoryFilterChanged: if (systemErrorModel) systemErrorModel.setErrorCategory(systemErrorCategoryFilter)

    // ---- centring ---------------------------------------------------------------------------------

    // Puts narrower or lower content in the middle of the view (a third from the top), the margins
    // letting it scroll there; nothing to centre without stations.
    function horizontalize(flickable) {
        if (!flickable || stationList.length === 0)
            return
        var vw = flickable.width, vh = flickable.height, cw = flickable.contentWidth, ch = flickable.contentHeight
        if (cw < vw) {
            flickable.leftMargin = vw - cw
            flickable.rightMargin = vw - cw
        }
        if (ch < vh) {
            flickable.topMargin = vh - ch
            flickable.bottomMargin = vh - ch
        }
        flickable.contentX = -(vw - cw) / 2
        flickable.contentY = -(vh / 3)
    }

    // ---- wiring -----------------------------------------------------------------------------------

    Connections {
        target: vm.filteredTopologyModel
        ignoreUnknownSignals: true
        function onRowsInserted() { vm.updateStationInfo() }
    }
    Connections {
        target: vm.topology
        ignoreUnknownSignals: true
        function onStationRemoved(stationNodeId) { vm._stationRemoved(stationNodeId) }
        function onStationConnectionStatusChanged(stationNodeId, connected) { vm._connectionChanged(stationNodeId, connected) }
        function onDeviceRemoved() { vm.updateStationInfo() }
        function onFailoverStatusChanged() { vm.updateStationInfo() }
    }
    Connections {
        target: vm.monitor
        ignoreUnknownSignals: true
        function onSystemResourceChanged(cpu, memory, networkList) {
            vm.waitingConnect = false
            vm.systemResourceChanged(cpu, memory, networkList)
        }
        function onIsSupportSystemMonitor(stationId, isSupport) {
            if (String(stationId) === vm.selectedID && !isSupport) {
                vm.waitingConnect = false
                vm.showNotSupportSystemMonitor = true
            }
        }
    }

    // Fetches the models and builds the diagram, once (the tab calls it before its first selection).
    property bool _started: false
    function start() {
        if (_started)
            return
        _started = true
        if (monitor) {
            monitor.focusStationResource = selectedID
            systemErrorModel = monitor.getSystemErrorSortFilterModel(vm)
            systemResourceModel = monitor.getSystemResourceModel()
            if (systemErrorModel)
                systemErrorModel.setErrorCategory(systemErrorCategoryFilter)
        }
        if (topology) {
            filteredTopologyModel = topology.getFilteredStandardTopologyModel(vm)
            if (filteredTopologyModel)
                filteredTopologyModel.setFilter([{ role: "nodeTypeRole", value: TopologyNodeType.station }])
        }
        updateStationInfo()
    }
    Component.onCompleted: start()
}
