.pragma library

// Shared set-up of the main-panel suites.

// Permission numbers of the user-management plug-in.
var P = { live: 0, playback: 1, setting: 2, alarmOperation: 3, eMapOperation: 5, dataBrennixOperation: 7,
          cameraTourOperation: 10, viewOperation: 12, logOperation: 14, deviceSettings: 17,
          recordingOptionsSettings: 18 }

var all = [0, 1, 2, 3, 5, 7, 10, 12, 14, 17, 18]

// Tab types (MainTabType).
var T = { live: 0, playback: 1, setting: 2, emap: 3, alarm: 4, dataIntegrator: 5, logSearch: 6, alarmSearch: 7,
          dashboard: 8, eventSearch: 9, smartSearch: 10, launcher: 11 }

// Writes a copy of the harness's preferences with changes ({ "feature.tab.launcherEnabled": false }) and
// returns its path.
function preferencesWith(bench, sourceUrl, changes, name) {
    var path = String(sourceUrl).replace(/^file:\/\//, "")
    var doc = JSON.parse(bench.readTextFile(path))
    for (var key in changes) {
        var parts = key.split(".")
        var o = doc
        for (var i = 0; i < parts.length - 1; ++i) {
            if (o[parts[i]] === undefined)
                o[parts[i]] = {}
            o = o[parts[i]]
        }
        o[parts[parts.length - 1]] = changes[key]
    }
    var out = "/tmp/kesl_main_panel_" + name + ".json"
    bench.writeTextFile(out, [JSON.stringify(doc)])
    return out
}

// The export plug-in with a clip export running. The live and playback tabs read the plug-in's
// task list when they are made, so this comes before the tab; clearing the tasks finishes the
// export as the plug-in does.
function exportRunning(plugin, parent) {
    var tasks = Qt.createQmlObject('import QtQuick 2.15; ListModel { ListElement { taskID: "E_1" } }', parent)
    plugin.returns = { getTaskModel: tasks, clearAllTasks: function () { plugin.taskStatus = 2 } }
    plugin.taskStatus = 1
}
function exportFinished(plugin) { plugin.taskStatus = 2 }

// What a live and playback tab shows of the start-up and launcher requests it was given.
function liveTabEffects(view) {
    var out = []
    if (view.tabModel.defaultPlayMode === 1)
        out.push("setDefaultPlaybackMode")
    if (view.rotatePanelOpened)
        out.push("openRotationPanel")
    return out
}
