import QtQuick 2.15

// The timing of the map panel's camera actions: a single click on a camera waits for a possible
// double click (both lead to the same action, once), and the cameras asked for before the map's
// items exist wait, in order, for the items.
//
//   ctrl.clicked(nodeId, item)      // acts after clickDelay unless doubleClicked comes first
//   ctrl.queue(nodeIds)             // run(nodeId) for each once itemsReady() is called
QtObject {
    id: ctrl

    property int clickDelay: 250
    property var pending: []
    property var _clicked: null

    signal act(string nodeId, var widgetObj)
    signal run(string nodeId)

    function clicked(nodeId, widgetObj) {
        _clicked = { nodeId: nodeId, widgetObj: widgetObj }
        _timer.restart()
    }
    function doubleClicked(nodeId, widgetObj) {
        _timer.stop()
        _clicked = null
        act(nodeId, widgetObj)
    }
    function queue(nodeIds) { pending = pending.concat(nodeIds) }
    function cancel() {
        pending = []
        _timer.stop()
        _clicked = null
    }
    function itemsReady() {
        var list = pending
        pending = []
        for (var i = 0; i < list.length; ++i)
            run(list[i])
    }

    property Timer _timer: Timer {
        interval: ctrl.clickDelay
        onTriggered: {
            var c = ctrl._clicked
            ctrl._clicked = null
            if (c)
                ctrl.act(c.nodeId, c.widgetObj)
        }
    }
}
