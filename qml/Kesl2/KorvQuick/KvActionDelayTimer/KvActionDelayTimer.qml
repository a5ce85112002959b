import QtQuick 2.15

// A cancellable delayed action (hover tips and the like): setTimeout(fn, interval, evtObj) arms a
// one-shot timer; evtObj's `exited` signal cancels it.
Timer {
    id: delay
    property var _action: null
    property var _cancelSource: null

    repeat: false
    interval: 0

    function _cancel() {
        stop()
        _disconnectCancel()
    }
    function _disconnectCancel() {
        if (_cancelSource) {
            _cancelSource.exited.disconnect(_cancel)
            _cancelSource = null
        }
    }
    function setTimeout(fn, interval, evtObj) {
        if (fn !== undefined)
            _action = fn
        if (interval !== undefined)
            delay.interval = interval
        _disconnectCancel()
        if (evtObj !== undefined && evtObj !== null && evtObj.exited !== undefined) {
            _cancelSource = evtObj
            evtObj.exited.connect(_cancel)
        }
        restart()
    }

    onTriggered: {
        _disconnectCancel()
        if (typeof _action !== "function") {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.error, "KvActionDelayTimer", "NoneAssignFuncReference!")
            return
        }
        _action()
    }
}
