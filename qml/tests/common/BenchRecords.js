.pragma library

// What the test harness keeps of every call (the plug-in stand-ins' call lists, the media stand-in's
// command log, the framework's records, the console) grows over a long run and is no view's
// memory: a soak or a benchmark drops it before it measures.
function drop(benchControl, framework, media) {
    benchControl.fakeNames().forEach(function (n) {
        var fake = benchControl.contextProperty(n)
        if (fake && typeof fake.clearCalls === "function")
            fake.clearCalls()
    })
    framework.clearRecords()
    media.clearCallLog()
    benchControl.clearConsole()
}
