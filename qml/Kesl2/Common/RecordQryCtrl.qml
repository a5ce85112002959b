import QtQuick 2.15

// Whether recordings exist at, before or after a time of a tile's timeline, as the interval search
// plug-in knows them (false without the plug-in).
Item {
    id: root

    function hasRecordingData(uid, t) { return core.ask("hasRecordData", uid, t) }
    function hasBeforeData(uid, t) { return core.ask("hasBeforeData", uid, t) }
    function hasFutureData(uid, t) { return core.ask("hasFutureData", uid, t) }

    QtObject {
        id: core
        function ask(question, uid, t) {
            if (typeof IntervalSearchPlugin === "undefined" || !IntervalSearchPlugin)
                return false
            return IntervalSearchPlugin[question](uid, t) === true
        }
    }
}
