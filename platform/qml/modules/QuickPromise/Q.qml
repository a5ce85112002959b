pragma Singleton
import QtQuick 2.15
import "promise.js" as P

QtObject {
    id: q

    function promise(executor) { return P.create(executor) }
    function all(list) { return P.all(list) }
    function allSettled(list) { return P.allSettled(list) }
    function resolved(v) { return P.resolved(v) }
    function rejected(e) { return P.rejected(e) }

    property Component _timer: Component { Timer { repeat: false } }
    function setTimeout(fn, ms) {
        var t = _timer.createObject(q, { interval: ms || 0 })
        t.triggered.connect(function () { t.destroy(); fn() })
        t.start()
        return t
    }
}
