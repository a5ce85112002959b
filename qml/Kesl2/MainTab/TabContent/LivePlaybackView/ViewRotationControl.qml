import QtQuick 2.15
import "../../../js/Logger.js" as Logger

// The rotation of a tour: the entry shown now (tourIdx) and the next one, each a saved view shown
// for its duration in seconds. `started` asks the tab to show the current view and prepare the
// next; `stepped` (after the current entry's duration) to show the prepared one and prepare the
// one after. An entry without a view or a positive duration stops the rotation where it is.
Item {
    id: root

    property string tourId: ""
    property int tourIdx: 0
    property var viewList: []
    property string curViewID: ""
    property string nxtViewID: ""
    readonly property alias running: timer.running
    readonly property alias interval: timer.interval

    signal started()
    signal stepped()

    // A different tour starts from its first entry; the same one goes on where it was.
    function setup(id, list) {
        if (String(id) !== tourId)
            tourIdx = 0
        tourId = String(id)
        viewList = Array.isArray(list) ? list : core.toArray(list)
        if (tourIdx >= viewList.length)
            tourIdx = 0
    }
    function start() {
        timer.stop()
        if (!core.check())
            return false
        started()
        timer.restart()
        return true
    }
    function stop() { timer.stop() }

    Timer {
        id: timer
        objectName: "rotationTimer"
        repeat: false
        onTriggered: {
            if (root.viewList.length === 0)
                return
            root.tourIdx = (root.tourIdx + 1) % root.viewList.length
            if (!core.check())
                return
            root.stepped()
            timer.restart()
        }
    }

    QtObject {
        id: core

        function toArray(list) {
            var out = []
            if (list && list.length !== undefined)
                for (var i = 0; i < list.length; ++i)
                    out.push(list[i])
            return out
        }
        // Why the entry cannot run, or "" when it can.
        function fault(entry) {
            if (entry === undefined || entry === null)
                return "rotate info is undefined"
            var d = Number(entry.viewDuration)
            if (entry.viewID === undefined || entry.viewID === null || String(entry.viewID) === ""
                    || !(d > 0) || !isFinite(d))
                return "rotate info value is undefined"
            return ""
        }
        function check() {
            var n = root.viewList.length
            var idx = root.tourIdx
            var cur = n > 0 ? root.viewList[idx] : undefined
            var f = fault(cur)
            if (f !== "") {
                Logger.error("Rotate -> play index:" + idx + ", " + f, "ViewRotationControl")
                return false
            }
            var nxtIdx = (idx + 1) % n
            var nxt = root.viewList[nxtIdx]
            f = fault(nxt)
            if (f !== "") {
                Logger.error("Rotate -> prepare next index:" + nxtIdx + ", " + f, "ViewRotationControl")
                return false
            }
            root.curViewID = String(cur.viewID)
            root.nxtViewID = String(nxt.viewID)
            Logger.info("Rotate -> play index:" + idx + ", rotate info: view ID(" + cur.viewID + "), duration("
                        + cur.viewDuration + ")", "ViewRotationControl")
            timer.interval = Number(cur.viewDuration) * 1000
            return true
        }
    }
}
