import QtQml 2.15
import "qrc:/Kesl2/js/QryCtrl.js" as QryCtrl

// Calls one query `n` times over the given ids; the caller times the whole loop.
QtObject {
    function run(query, ids, n) {
        var f = QryCtrl[query]
        var hits = 0
        for (var i = 0; i < n; ++i) {
            var v = f(ids[i % ids.length])
            if (v !== "" && v !== false && v !== undefined && !(v instanceof Array && v.length === 0))
                ++hits
        }
        return hits
    }
}
