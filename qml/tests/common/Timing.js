.pragma library

// When a property changed, by the wall clock, taken in the change itself. A case that requires
// something not to happen before some time (a tip not before its delay, a state held for a second)
// waits for it to happen and then checks when it did: a look after a fixed wait fails on a loaded
// machine, whose wait may end after the time the look is about.

// Starts recording the changes of obj[prop]: { changes: [{ at: ms since the epoch, value }] }.
function watch(obj, prop) {
    var w = { changes: [] }
    obj[prop + "Changed"].connect(function () { w.changes.push({ at: Date.now(), value: obj[prop] }) })
    return w
}

// Milliseconds from `since` to the first change at or after it whose value passes `accept` (any
// value without it); -1 when there is none.
function after(w, since, accept) {
    for (var i = 0; i < w.changes.length; ++i) {
        var c = w.changes[i]
        if (c.at >= since && (!accept || accept(c.value)))
            return c.at - since
    }
    return -1
}

// The values taken, in order.
function values(w) {
    return w.changes.map(function (c) { return c.value })
}
