import QtQuick 2.15
import "promise.js" as P

// A promise as a QML object: settled by resolve()/reject() or by resolveWhen/rejectWhen
// (a bool turning true, or a signal firing).
QtObject {
    id: promise

    property var resolveWhen
    property var rejectWhen
    readonly property bool isSettled: isFulfilled || isRejected
    property bool isFulfilled: false
    property bool isRejected: false
    property var value
    property var nativePromise: P.create(function (res, rej) { promise._res = res; promise._rej = rej })
    property var _res
    property var _rej

    signal fulfilled(var value)
    signal rejected(var reason)
    signal settled(var value)

    function resolve(v) {
        if (isSettled) return
        value = v
        isFulfilled = true
        _res(v)
        fulfilled(v)
        settled(v)
    }
    function reject(e) {
        if (isSettled) return
        value = e
        isRejected = true
        _rej(e)
        rejected(e)
        settled(e)
    }
    function then(onFulfilled, onRejected) { return nativePromise.then(onFulfilled, onRejected) }

    function _watch(cond, fn) {
        if (cond === undefined || cond === null) return
        if (typeof cond === "boolean") { if (cond) fn(); return }
        if (cond.connect) cond.connect(function () { fn(arguments[0]) })
    }
    onResolveWhenChanged: _watch(resolveWhen, function (v) { promise.resolve(v) })
    onRejectWhenChanged: _watch(rejectWhen, function (v) { promise.reject(v) })
}
