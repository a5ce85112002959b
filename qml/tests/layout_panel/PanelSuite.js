.import "../layout_cell/CellSuite.js" as CellSuite
// Shared by the layout-panel tests (imported into each document, so it sees the bench's context):
// the state each test starts from and what the tests read of a panel.

// The layout cell's starting state, the plug-ins the panel calls with empty records, no selection.
function prepare(mainPanel, fm) {
    var models = CellSuite.prepare(mainPanel, fm)
    ;[CameraProxyPlugin, CameraInformationPlugin, LayoutManagerPlugin, DataIntegratorPlugin].forEach(function (p) {
        p.clearCalls()
        p.returns = {}
    })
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
