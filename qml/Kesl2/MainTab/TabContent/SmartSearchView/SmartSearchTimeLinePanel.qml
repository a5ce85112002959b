import QtQuick 2.15
import "../../../Common/UserPermission"
import "../../../Playback/TimelinePanel"
import "../../../Playback/TimelinePanel/Controls/EventControl"
import "."

// The timeline of the detail panel's tile: its recordings, events and bookmarks, and under them the
// smart search's found intervals. No way back to live; playing back needs the user's permission.
//   SmartSearchTimeLinePanel { viewCell: detail.viewCell; qryIntervals: tab.searchResultIntervals }
//   timeline.updateTimelineInformation()   // once the tile plays
TimelinePanel {
    id: root
    objectName: "smartSearchTimeline"

    property real panelBottom: 0
    property var eventFilterModel: null
    property var viewCell: null
    property var qryIntervals: []
    // the event kinds shown (every kind until the timeline's menu says otherwise)
    property var eventTypes: ["none"].concat(EventType.allEvent())
    readonly property var sectionList: [foundSection]

    // The tile's models on the timeline, and the found intervals under it; the timeline comes in.
    function updateTimelineInformation() {
        var uid = viewCell && viewCell.uid !== undefined ? viewCell.uid : ""
        var events = typeof TimelineEventSearchPlugin !== "undefined" ? TimelineEventSearchPlugin.getEventResultModel(uid) : null
        eventFilterModel = events && typeof events.GetFilterModel === "function"
                           ? events.GetFilterModel(EventUtil.getFilterRules(eventTypes), true) : null
        recIntervalModel = typeof IntervalSearchPlugin !== "undefined" ? IntervalSearchPlugin.getIntervalModel(uid) : null
        bookmarkModel = typeof BookmarkPlugin !== "undefined" ? BookmarkPlugin.getBookmarkModelForTimeline(uid) : null
        eventMergeModel = typeof TimelineEventSearchPlugin !== "undefined"
                          ? TimelineEventSearchPlugin.getEventResultMergeModel(uid, eventFilterModel) : null
        qryCameraRecInfo = [{ nodeIDs: viewCell && viewCell.nodeID ? [viewCell.nodeID] : [], path: "" }]
        addUnderTimelineSection(sectionList)
        show()
    }
    function resetTimelineInformation() {
        removeUnderTimelineSection(sectionList)
        hide()
        resetDefault()
    }

    showSwitchToLiveButton: false
    enableSwitchButton: UserPermission.hasPlayback
    onEventTypeListChanged: {
        eventTypes = eventTypeList
        if (eventFilterModel && typeof eventFilterModel.UpdateFilterRules === "function")
            eventFilterModel.UpdateFilterRules(EventUtil.getFilterRules(eventTypeList), true)
    }

    Component {
        id: foundSection
        FoundIntervalDecoration {
            objectName: "foundIntervalSection"
            qryIntervals: root.qryIntervals
        }
    }
}
