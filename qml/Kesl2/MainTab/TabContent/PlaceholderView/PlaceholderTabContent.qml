import QtQuick 2.15
import "../.."
import ".."

// Stands in for a tab view that is not built yet: it answers every operation the toolbar calls on
// a view of its kind, records each call in tst_calls, and carries the state a test sets (an export
// not finished, a search running, the cells of saved views).
MainTabContent {
    id: root

    property string title: ""

    // Test-settable state.
    property bool isExportFinished: true
    property bool searching: false
    property bool touring: false
    property var mapId: undefined

    // [{ name, args }] in call order.
    property var tst_calls: []

    signal maximize()
    signal restore()
    signal smartSearchPanelOpened(var nodeID)

    function tst_record(name, args) {
        var l = tst_calls.slice()
        l.push({ name: name, args: Array.prototype.slice.call(args) })
        tst_calls = l
    }
    function tst_callsOf(name) {
        return tst_calls.filter(function (c) { return c.name === name })
    }

    function closeAndResetAllTasks() { tst_record("closeAndResetAllTasks", arguments); isExportFinished = true }
    function clearAllExportTasks() { tst_record("clearAllExportTasks", arguments); isExportFinished = true }
    function cancelTouring() { tst_record("cancelTouring", arguments); touring = false }
    function switchViewTo(id) { tst_record("switchViewTo", arguments) }
    function startTouringById(id) { tst_record("startTouringById", arguments); touring = true }
    function hideScaleBar() { tst_record("hideScaleBar", arguments) }
    function setDefaultPlaybackMode() { tst_record("setDefaultPlaybackMode", arguments) }
    function openRotationPanel() { tst_record("openRotationPanel", arguments) }
    function switchLiveSingleView(cell) { tst_record("switchLiveSingleView", arguments) }
    function switchPlaybackSingleView(nodeIDs, timestamp) { tst_record("switchPlaybackSingleView", arguments) }
    function handleAlarmNotifyPlayback(nodeID, timestamp) { tst_record("handleAlarmNotifyPlayback", arguments) }
    function playCamera(nodeIds) { tst_record("playCamera", arguments) }
    function setMap(id) { tst_record("setMap", arguments); mapId = id }
    function setMapAndPlay(nodeIds, id) { tst_record("setMapAndPlay", arguments); mapId = id }
    function isSearching() { return searching }
    function cancelSearch() { tst_record("cancelSearch", arguments); searching = false }
    function select(nodeID) { tst_record("select", arguments) }
    function selectFirstNode() { tst_record("selectFirstNode", arguments) }
    function openSlidePanel() { tst_record("openSlidePanel", arguments) }
    function preload() { tst_record("preload", arguments) }

    Rectangle {
        objectName: "placeholderViewBackground"
        anchors.fill: parent
        color: "#141517"
    }
    Text {
        anchors.centerIn: parent
        color: "#8a8f94"
        font.pixelSize: 16
        text: root.title
    }
}
