.pragma library
.import "ProbeItems.js" as ProbeItems
// What the set-up wizard's probes share: its pages while they show, the schedule editor's panel and
// the schedules and template lists as the probes report them.

// The set-up wizard while it shows in the window of `probe`.
function wizard(probe) {
    var loader = ProbeItems.findInWindow(probe, "autoSetup")
    return loader && loader.item && loader.visible ? loader.item : null
}

// The wizard's device page while it shows.
function devicesPage(w) {
    var page = w && w.addDeviceLoader.item
    return page && ProbeItems.shown(page) ? page : null
}

// The wizard's recording-options page while it shows.
function optionsPage(w) {
    var page = w && w.recordingOptionsLoader.item
    return page && ProbeItems.shown(page) ? page : null
}

// The schedule editor's panel of the recording-options page while it shows.
function editor(options) {
    var loader = options ? ProbeItems.find(options, "recordingSchedulePanelLoader") : null
    var panel = loader && loader.item ? loader.item.panel : null
    return panel && ProbeItems.shown(panel) ? panel : null
}

// The rectangles of a weekly schedule as "left-right/top-bottom/mode", in order.
function rectangles(content) {
    var out = []
    var list = content ? JSON.parse(content).Rectangles : []
    for (var i = 0; i < list.length; ++i)
        out.push(list[i].Left + "-" + list[i].Right + "/" + list[i].Top + "-" + list[i].Bottom + "/" + list[i].RecordingMode)
    return out.join(",")
}

// The devices of a wizard list as "address:status", in order.
function statusRows(model) {
    var out = []
    for (var i = 0; model && i < model.count; ++i)
        out.push(model.get(i).ipRole + ":" + model.get(i).statusRole)
    return out.join(",")
}

// The names of a template list model (the site's template plug-in's), in order.
function templateList(model) {
    var out = []
    for (var i = 0; model && i < model.count; ++i)
        out.push(model.get(i).nameRole)
    return out.join("|")
}
