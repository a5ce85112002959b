.pragma library

// Makes an object with `make()` again and again, each time taking one more step of its making (the
// harness incubates in steps: an incubation step while anything incubates, else a frame), destroys it
// there and collects the errors Qt printed as it went; ends once the object was whole when destroyed.
// An object that goes at any point of its making should print nothing:
//   compare(Making.errorsWhenGoneAtEveryStep(tc, benchControl, function () { ... return view }), [])
function errorsWhenGoneAtEveryStep(tc, bench, make) {
    var step = function (o) {
        if (bench.incubating() > 0)
            bench.incubationStep(0)
        else
            tc.verify(bench.drawNow(o))
    }
    var errors = []
    bench.incubateInSteps(true)
    try {
        for (var steps = 0;; ++steps) {
            tc.verify(steps < 3000, "made within " + steps + " steps")
            var o = make()
            tc.verify(o !== null)
            for (var i = 0; i < steps; ++i)
                step(o)
            // whole when nothing is left to make after a few frames more
            var idle = bench.incubating() === 0
            for (var f = 0; idle && f < 3; ++f) {
                tc.verify(bench.drawNow(o))
                idle = bench.incubating() === 0
            }
            bench.clearConsole()
            o.destroy()
            tc.wait(0)
            for (var k = 0; bench.incubating() > 0 && k < 100000; ++k)
                bench.incubationStep(1)
            tc.compare(bench.incubating(), 0)
            tc.wait(0)
            bench.consoleMessages().forEach(function (m) {
                if (/Error/.test(m))
                    errors.push("gone after " + steps + " steps: " + m)
            })
            if (idle)
                return errors.slice(0, 5)
        }
    } finally {
        bench.incubateInSteps(false)
    }
}
