import QtQuick 2.15
import "."

// What the event search tab shows: the flavour chosen (its view's document), whether the timeline
// of the playing tile belongs to it, and whether the clip play panel is open.
QtObject {
    id: vm

    property int searchType: EventSearchType.general
    readonly property string searchViewSource: {
        switch (searchType) {
        case EventSearchType.general: return "./GeneralEventSearchView/GeneralEventSearchView.qml"
        case EventSearchType.smartVca: return "./SmartVcaSearchView/SmartVcaSearchView.qml"
        case EventSearchType.trendMicro: return "./TrendMicroEventSearchView/TrendMicroEventSearchView.qml"
        default: return ""
        }
    }
    // security events come from agents on the cameras, not from recordings: no timeline for them
    readonly property bool showTimeline: searchType !== EventSearchType.trendMicro
    property bool showEventPlayPanel: false
    // what the play panel plays
    property var playPanelNodeID: undefined
    property real playPanelTimestamp: 0

    signal playbackEvent(var nodeID, real timestamp)
    signal showThumbnailSearchPanel(var nodeID, real timestamp, var resolution)

    // an unknown flavour keeps the one shown
    function setSearchType(type) {
        var t = Number(type)
        if (t === EventSearchType.general || t === EventSearchType.smartVca || t === EventSearchType.trendMicro)
            searchType = t
    }
    function openPlayPanel(nodeID, timestamp) {
        playPanelNodeID = nodeID
        playPanelTimestamp = timestamp
        showEventPlayPanel = true
    }
    function closePlayPanel() { showEventPlayPanel = false }
    function openThumbnailSearchPanel(nodeID, timestamp, resolution) {
        closePlayPanel()
        showThumbnailSearchPanel(nodeID, timestamp, resolution)
    }
}
