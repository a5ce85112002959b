.pragma library

// A new timeline rebuilds its strip a moment after its width is set (a QML timer, driven by the
// animation clock, so late on a loaded machine); a rebuild in the middle of a drag would take the
// pressed slice away. Waits for that rebuild, then until the strip has been quiet for 50 ms. Call it
// before the event loop runs after making the timeline.
function settle(testCase, spyComponent, timeline) {
    var rebuilt = testCase.createTemporaryObject(spyComponent, testCase,
                                                 { target: timeline, signalName: "sliceBoundaryChanged" })
    testCase.tryVerify(function () { return rebuilt.count > 0 }, 5000, "the strip is rebuilt for its width")
    var seen = -1
    for (var i = 0; i < 40 && rebuilt.count !== seen; ++i) {
        seen = rebuilt.count
        testCase.wait(50)
    }
}

// The signals `names` of the panel as they come, in order: [{name, args}].
function record(panel, names) {
    var log = []
    names.forEach(function (n) {
        panel[n].connect(function () { log.push({ name: n, args: Array.prototype.slice.call(arguments) }) })
    })
    return log
}
