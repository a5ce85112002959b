.import "../layout_cell/CellSuite.js" as CellSuite
// Shared by the layout-panel tests (imported into each document, so it sees the harness's context):
// the state each test starts from and what the tests read of a panel.

// The layout cell's starting state, the plug-ins the panel calls with empty records, no selection.
function prepare(mainPanel, fm) {
    var models = CellSuite.prepare(mainPanel, fm)
    ;[CameraProxyPlugin, CameraInformationPlugin, LayoutManagerPlugin, DataIntegratorPlugin, LogManagerPlugin].forEach(function (p) {
        p.clearCalls()
        p.returns = {}
    })
    // The operation log names maps by the e-map plug-in's tree: for the panel's logger M_1 is
    // "Overview" (the map cells keep the harness's own answer).
    var maps = { rowCount: function () { return 1 }, index: function () { return null },
                 match: function (start, role, id) { return id === "M_1" ? ["M_1"] : [] },
                 data: function () { return "Overview" } }
    var prior = EMapPlugin.returns.getSortFilterModel
    EMapPlugin.returns = Object.assign({}, EMapPlugin.returns, { getSortFilterModel: function (owner) {
        if (owner && owner.objectName === "monitorLogger")
            return maps
        return typeof prior === "function" ? prior(owner) : (prior === undefined ? null : prior)
    } })
    ClientSettingsPlugin.showAllCamInfo = false
    ClientSettingsPlugin.viewCellDisplayOptions = []
    benchControl.clearConsole()
    return models
}

function nodeIDs(panel) {
    return panel.getAllViewCells().map(function (c) { return c.isEmap ? "map:" + c.mapID : c.nodeID })
}

// The panel's console lines (the "[UI][Info][LayoutPanel] " prefix cut off).
function panelLog() {
    var prefix = "[UI][Info][LayoutPanel] "
    return benchControl.consoleMessages().filter(function (m) { return m.indexOf(prefix) === 0 })
                                         .map(function (m) { return m.slice(prefix.length) })
}

// What reached the server's operation log since the last clearLog(), an entry a line: the command
// and its parameters' texts ("C_1,C_2"), e.g. ["DelMonitorCamera", "C_2", "C_1"].
function operationLog() {
    return LogManagerPlugin.callsOf("addOperationalLog").map(function (c) {
        return [c.args[0]].concat(c.args[1].map(function (p) { return p.param }))
    })
}
function clearLog() { LogManagerPlugin.clearCalls() }
