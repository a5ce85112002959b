.pragma library

// A new timeline rebuilds its strip a moment after its width is set (a QML timer, driven by the
// animation clock, so late on a loaded machine); a rebuild in the middle of a drag would take the
// pressed slice away. Waits until no rebuild is pending.
function settle(testCase, timeline) {
    var reanchor = testCase.findChild(timeline, "timelineReanchorTimer")
    testCase.verify(reanchor, "the timeline's rebuild timer")
    testCase.tryVerify(function () { return !reanchor.running }, 5000, "the strip is rebuilt for its width")
}

// The signals `names` of the panel as they come, in order: [{name, args}].
function record(panel, names) {
    var log = []
    names.forEach(function (n) {
        panel[n].connect(function () { log.push({ name: n, args: Array.prototype.slice.call(arguments) }) })
    })
    return log
}
