import QtQuick 2.15

// Plays node ids one after another: playSelected queues them and plays the first; the owner calls
// next() whenever the cell playing the last one stops.
//   seq.playSelected(["/mnt/a/Loc1", "/mnt/b/Loc1"])   // play("/mnt/a/Loc1")
//   seq.next()                                         // play("/mnt/b/Loc1")
QtObject {
    id: root

    property bool playing: false
    property var queue: []
    readonly property bool isEmpty: queue.length === 0

    signal play(string nodeId)

    function playSelected(nodeIdList) {
        playing = false
        var q = []
        for (var i = 0; i < (nodeIdList ? nodeIdList.length : 0); ++i)
            q.push(String(nodeIdList[i]))
        queue = q
        next()
    }
    function next() {
        if (queue.length === 0)
            return
        var q = queue.slice()
        var id = q.shift()
        queue = q
        playing = true
        play(id)
    }
    function reset() {
        playing = false
        queue = []
    }
    function removeNodeIds(nodeIds) {
        var gone = nodeIds || []
        queue = queue.filter(function (id) { return gone.indexOf(id) < 0 })
    }
}
