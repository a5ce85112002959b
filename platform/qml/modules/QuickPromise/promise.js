.pragma library
// The engine's own promises, reached from a library so that the QML type named Promise does not
// hide them.

function create(executor) {
    return new Promise(executor)
}

function all(list) {
    return Promise.all(list.map(function (p) { return (p && p.nativePromise) ? p.nativePromise : p }))
}

function allSettled(list) {
    return Promise.all(list.map(function (p) {
        var np = (p && p.nativePromise) ? p.nativePromise : Promise.resolve(p)
        return np.then(function (v) { return { state: "fulfilled", value: v } },
                       function (e) { return { state: "rejected", reason: e } })
    }))
}

function resolved(v) { return Promise.resolve(v) }
function rejected(e) { return Promise.reject(e) }
