.pragma library

// The timeline rebuilds its strip a moment after its width settles; a rebuild in the middle of a
// drag would take the pressed slice away. Waits until the strip has been quiet for 50 ms (a spy of
// spyComponent on the timeline's sliceBoundaryChanged counts the rebuilds).
function settle(testCase, spyComponent, timeline) {
    var rebuilt = testCase.createTemporaryObject(spyComponent, testCase,
                                                 { target: timeline, signalName: "sliceBoundaryChanged" })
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
