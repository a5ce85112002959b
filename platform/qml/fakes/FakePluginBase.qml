import QtQuick 2.15

// Common part of the plug-in fakes: every call is recorded; a call returns its table default or
// what a test put in `returns` (a value, or a function called with the call's arguments); a test
// makes the fake answer with emitNow(signal, args...) or, like the real object, on a later turn of
// the event loop with emitLater(signal, args...).
QtObject {
    id: base

    // Calls are kept where bindings do not see them, so that a binding calling a fake does not
    // depend on its own call. Each call has its time (`at`, ms since the epoch): a case that requires
    // a call not to come before some time checks when it came, rather than looking after a fixed wait.
    readonly property var _store: ({ calls: [] })
    property var returns: ({})
    property Component _later: Component { Timer { interval: 0; repeat: false } }

    // A benchmark that reads no calls turns this off: the list of every call, and the garbage of
    // keeping it, are the fakes' cost, not the measured views'.
    property bool _keepsCalls: true

    function __call(name, args, fallback) {
        if (!_keepsCalls && !returns.hasOwnProperty(name))
            return fallback
        var a = Array.prototype.slice.call(args)
        if (_keepsCalls)
            _store.calls.push({ name: name, args: a, at: Date.now() })
        if (returns.hasOwnProperty(name)) {
            var r = returns[name]
            return typeof r === "function" ? r.apply(base, a) : r
        }
        return fallback
    }
    function recordedCalls() { return _store.calls.slice() }
    function callsOf(name) {
        return _store.calls.filter(function (c) { return c.name === name })
    }
    function clearCalls() { _store.calls.length = 0 }
    function emitNow(name) {
        var a = Array.prototype.slice.call(arguments, 1)
        if (typeof base[name] !== "function")
            throw new Error(objectName + " has no signal " + name)
        base[name].apply(base, a)
    }
    function emitLater(name) {
        var a = Array.prototype.slice.call(arguments, 1)
        var t = _later.createObject(base)
        t.triggered.connect(function () {
            t.destroy()
            base[name].apply(base, a)
        })
        t.start()
    }
}
