import QtQuick 2.15
import "../.."
import ".."

// Stands in for a tab view that is not built yet: it answers every operation the toolbar calls on
// a view of its kind, writes each one to the log ("view <uid> (not built yet): <operation> <arguments
// as JSON>") and keeps the state those operations change (an export not finished, a search running,
// a tour, the map shown).
MainTabContent {
    id: root

    property string title: ""

    property bool isExportFinished: true
    property bool searching: false
    property bool touring: false
    property var mapId: undefined

    signal maximize()
    signal restore()
    signal smartSearchPanelOpened(var nodeID)

    function logCall(name, args) {
        var list = Array.prototype.slice.call(args)
        var text
        try {
            text = JSON.stringify(list)
        } catch (e) {
            text = String(list)
        }
        _GLog_.log(_GLog_.info, "PlaceholderTabContent", "view " + uid + " (not built yet): " + name + " " + text)
    }

    function closeAndResetAllTasks() { logCall("closeAndResetAllTasks", arguments); isExportFinished = true }
    function clearAllExportTasks() { logCall("clearAllExportTasks", arguments); isExportFinished = true }
    function cancelTouring() { logCall("cancelTouring", arguments); touring = false }
    function switchViewTo(id) { logCall("switchViewTo", arguments) }
    function startTouringById(id) { logCall("startTouringById", arguments); touring = true }
    function hideScaleBar() { logCall("hideScaleBar", arguments) }
    function setDefaultPlaybackMode() { logCall("setDefaultPlaybackMode", arguments) }
    function openRotationPanel() { logCall("openRotationPanel", arguments) }
    function switchLiveSingleView(cell) { logCall("switchLiveSingleView", arguments) }
    function switchPlaybackSingleView(nodeIDs, timestamp) { logCall("switchPlaybackSingleView", arguments) }
    function handleAlarmNotifyPlayback(nodeID, timestamp) { logCall("handleAlarmNotifyPlayback", arguments) }
    function playCamera(nodeIds) { logCall("playCamera", arguments) }
    function setMap(id) { logCall("setMap", arguments); mapId = id }
    function setMapAndPlay(nodeIds, id) { logCall("setMapAndPlay", arguments); mapId = id }
    function isSearching() { return searching }
    function cancelSearch() { logCall("cancelSearch", arguments); searching = false }
    function select(nodeID) { logCall("select", arguments) }
    function selectFirstNode() { logCall("selectFirstNode", arguments) }
    function openSlidePanel() { logCall("openSlidePanel", arguments) }
    function preload() { logCall("preload", arguments) }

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
