.pragma library

// The device queries' answers kept while one synchronous call asks many of them. Filling a panel
// asks each cell's dozen queries, most of them about the same node, and each is a search of a model
// (and a copy of the record it finds). No model changes before the call returns, so within it each
// search is made once. Outside a batch nothing is kept, and nothing outlives the batch, thrown or
// not.

var _depth = 0
var _kept = null

// Runs f() as one batch (nested batches join the outer one) and returns what it returns.
function run(f) {
    if (_depth++ === 0)
        _kept = Object.create(null)
    try {
        return f()
    } finally {
        if (--_depth === 0)
            _kept = null
    }
}

// What ask() answers for this model and key: asked once within a batch, every time outside one.
function answer(model, key, ask) {
    if (_kept === null)
        return ask()
    var seen = _kept[key]
    if (seen === undefined)
        seen = _kept[key] = []
    for (var i = 0; i < seen.length; ++i) {
        if (seen[i].model === model)
            return seen[i].value
    }
    var value = ask()
    seen.push({ model: model, value: value })
    return value
}
