import QtQuick 2.15
import "../../js/Logger.js" as Logger

// Asks the interval-search plug-in for the days of a month on which cameras recorded, once per
// element of the query description ({nodeIDs, path}), and reports them as {current: "yyyy-M",
// date: [days]}. Replies for another month or with a key this finder did not make are dropped;
// replies for the shown month are merged with the days already known.
Item {
    id: root

    signal updateRecordInfo(var record)

    QtObject {
        id: core
        property var recInfo
        property string month: ""
        property var keys: []
    }

    function monthText(d) { return d.getFullYear() + "-" + (d.getMonth() + 1) }
    function plugin() {
        return (typeof IntervalSearchPlugin === "undefined" || IntervalSearchPlugin === null) ? null : IntervalSearchPlugin
    }
    // The keys of the requests still awaited (for tests and the log).
    function pendingKeys() { return core.keys.slice() }

    function qryCamRecDays(date, recInfo, qryRecInfo) {
        var d = new Date(date)
        if (isNaN(d.getTime())) {
            Logger.error("Qry Rec DateOfMonth: not a date: " + date, "QryRecDOM")
            return
        }
        core.recInfo = recInfo
        core.month = monthText(d)
        var list = Array.isArray(qryRecInfo) ? qryRecInfo : [{ nodeIDs: [], path: "" }]
        for (var i = 0; i < list.length; ++i) {
            var q = list[i] || {}
            var ids = Array.isArray(q.nodeIDs) ? q.nodeIDs : []
            if (ids.length === 0) {
                root.updateRecordInfo({ current: core.month, date: [] })
                continue
            }
            var p = plugin()
            if (!p) {
                Logger.error("Qry Rec DateOfMonth: no interval-search plug-in", "QryRecDOM")
                continue
            }
            var key = ids.join(",") + "_" + Date.now()
            while (core.keys.indexOf(key) >= 0)
                key += "_"
            core.keys.push(key)
            var path = q.path === undefined ? "" : q.path
            var ret = p.queryRecordingDateOfMonth(key, ids, d.getFullYear(), d.getMonth() + 1, path)
            Logger.info("Qry Rec DateOfMonth: reqKey(" + key + "), nodeIDs: " + ids + ", y: " + d.getFullYear()
                        + ", m: " + (d.getMonth() + 1) + ", path: " + path + ", ret: " + ret, "QryRecDOM")
        }
    }

    function cleanRecDays() {
        core.keys = []
        core.recInfo = { current: core.month, date: [] }
        root.updateRecordInfo(core.recInfo)
    }

    Connections {
        target: root.plugin()
        ignoreUnknownSignals: true
        function onQueryRecDaysOfMonthResp(success, reqKey, targetObjName, year, month, days) {
            if (!success) {
                Logger.info("Resp::No record days!!", "QryRecDOM")
                return
            }
            if (core.keys.indexOf(reqKey) < 0) {
                Logger.info("(" + root.objectName + ") Ignore resp, becze reqKey(" + reqKey
                            + ") doesn't exist in : " + core.keys, "QryRecDOM")
                return
            }
            if (String(year) + "-" + Number(month) !== core.month)
                return
            var merged = Array.isArray(days) ? days.slice() : []
            if (core.recInfo && core.recInfo.current === core.month) {
                var kept = Array.isArray(core.recInfo.date) ? core.recInfo.date : []
                for (var i = 0; i < kept.length; ++i) {
                    if (merged.indexOf(kept[i]) < 0)
                        merged.push(kept[i])
                }
                Logger.info("Already dates: " + kept + ", new date: " + days + ", merged dates: " + merged, "MergeRecDays")
            }
            // Kept, so that the next reply for this month merges with this one.
            core.recInfo = { current: core.month, date: merged }
            root.updateRecordInfo(core.recInfo)
        }
    }
}
