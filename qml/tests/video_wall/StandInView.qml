import QtQuick 2.15
import "qrc:/Kesl2/MainTab/TabContent"

// A screen view that records the calls the video wall makes on it.
MainTabContent {
    id: root
    property var calls: []
    signal layoutChanged(var layout)
    signal layoutMerged(var layout)
    signal layoutSchemeChanged(var layout)
    function _rec(name, args) {
        var l = calls.slice()
        l.push({ name: name, args: Array.prototype.slice.call(args) })
        calls = l
    }
    function callsOf(name) { return calls.filter(function (c) { return c.name === name }) }
    function startTouringById(id) { _rec("startTouringById", arguments) }
    function switchViewTo(id) { _rec("switchViewTo", arguments) }
    function setMap(id) { _rec("setMap", arguments) }
    function setMapAndPlay(nodeIds, mapId) { _rec("setMapAndPlay", arguments) }
    function playCamera(nodeIds) { _rec("playCamera", arguments) }
    function switchLayout(cellNum, cellRect) { _rec("switchLayout", arguments) }
    Rectangle { anchors.fill: parent; color: "#203040" }
}
