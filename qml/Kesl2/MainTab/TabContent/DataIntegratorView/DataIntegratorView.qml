import QtQuick 2.15
import "../.."
import ".."
import "."
import "../../../Common"
import "../../../Common/UserPermission"
import "../../../Common/Button"
import "../../../Common/SearchTab"
import "../../../KorvQuick/KvViewCell"
import "CategoryPanel"
import "SearchCriteriaPanel"
import "DataIntegratorTable"
import "DetailPanel"
import "../../../Playback/TimelinePanel"
import "../../../Playback/TimelinePanel/Controls/EventControl"
import "../../../Playback/PlayControlMediator"

// The data integration tab: the data source with the count and the export at the top, the records
// of the last search under it, the criteria sliding in from the left. The plug-in keeps the tab's
// records under its uid until the tab goes.
MainTabContent {
    id: root
    objectName: "dataIntegratorView" + uid
    tabType: MainTabType.dataIntegrator

    readonly property alias viewLogic: logic
    readonly property alias categoryPanel: category
    readonly property alias criteriaPanel: criteria
    readonly property alias table: table
    readonly property alias detailPanel: detail
    // null until the detail tile first plays (see the loader below)
    readonly property var timelinePanel: timelineLoader.item
    // how far the timeline stands into the tab (0 while it is away)
    readonly property real timelineHeight: timelinePanel && timelinePanel.visible ? height - timelinePanel.y : 0
    readonly property alias mediator: mediator
    property var eventFilterModel: null
    // the event kinds the timeline shows (every kind until its menu says otherwise)
    property var eventTypes: ["none"].concat(EventType.allEvent())

    // The timeline (made by then) shows the recordings, bookmarks and events of the detail tile.
    function followDetailCell() {
        var timeline = timelineLoader.item
        var cell = detail.viewCell
        var cellUid = cell && cell.uid !== undefined ? cell.uid : ""
        var events = typeof TimelineEventSearchPlugin !== "undefined" ? TimelineEventSearchPlugin.getEventResultModel(cellUid) : null
        eventFilterModel = events && typeof events.GetFilterModel === "function"
                           ? events.GetFilterModel(EventUtil.getFilterRules(eventTypes), true) : null
        if (typeof IntervalSearchPlugin !== "undefined")
            timeline.recIntervalModel = IntervalSearchPlugin.getIntervalModel(cellUid)
        if (typeof BookmarkPlugin !== "undefined")
            timeline.bookmarkModel = BookmarkPlugin.getBookmarkModelForTimeline(cellUid)
        if (typeof TimelineEventSearchPlugin !== "undefined")
            timeline.eventMergeModel = TimelineEventSearchPlugin.getEventResultMergeModel(cellUid, eventFilterModel)
    }
    function showTimeline() {
        timelineLoader.active = true
        var timeline = timelineLoader.item
        followDetailCell()
        timeline.qryCameraRecInfo = [{ nodeIDs: [detail.viewLogic.currentNodeId], path: "" }]
        mediator.updateTimelineFocusInfo()
        timeline.show()
    }
    readonly property var plugin: DataIntegratorCommon.plugin

    DataIntegratorViewLogic {
        id: logic
        view: root
        categoryPanel: category
        criteriaPanel: criteria
        table: table
        detailPanel: detail
        onTimelineFocusChanged: mediator.updateTimelineFocusInfo()
    }

    // the criteria and the detail panel stand under the data source bar, the criteria down to the
    // bottom, the detail panel and the records above the timeline
    SearchTabFrame {
        anchors.fill: parent
        titleHeight: category.y + category.height + 14
        clipBody: false
        criteriaWidth: 360
        criteriaOpen: criteria.isOpened
        detailWidth: Math.max(420, root.width * 0.3)
        detailOpen: detail.isOpened

        title: [
            IconTextButton {
                id: criteriaSwitch
                objectName: "dataCriteriaSwitch"
                x: criteria.isOpened ? criteria.width + 10 : 10
                y: 14
                z: 3
                width: 32
                height: 32
                extraWidth: 0
                extraHeight: 0
                iconSource: criteria.isOpened ? "../../../img/btn_global_prev.svg" : "../../../img/btn_global_next.svg"
                onClicked: criteria.isOpened ? criteria.hide() : criteria.show()
            },
            CategoryPanel {
                id: category
                anchors.left: criteriaSwitch.right
                anchors.leftMargin: 10
                y: 14
                z: 2
                host: root
                categoryComboBoxWidth: Math.max(root.width * 0.22 - 60, 320)
                hasResults: table.logic.state === "done" && table.logic.totalAmount > 0
                onChangeCategory: logic.changeCategory(category)
                onExportButtonClicked: logic.exportRecords()
                onFolderButtonClicked: logic.openExportFolder()
            }
        ]
        results: DataIntegratorTable {
            id: table
            anchors { fill: parent; leftMargin: 10; rightMargin: 10; bottomMargin: 10 + root.timelineHeight }
            onSearchAmountRetrieved: logic.amountRetrieved(amount, completed)
            onClicked: logic.rowClicked(nodeIdsString, timestamp)
            onDoubleClicked: logic.rowDoubleClicked(nodeIdsString, timestamp)
            onKeyReturn: logic.rowReturned(nodeIdsString, timestamp)
            onExportAnswered: logic.exportAnswered(success)
        }
        criteria: SearchCriteriaPanel {
            id: criteria
            width: parent.width
            height: parent.height
            host: root
            hasCategory: category.comboBox.hasCategory
            onStartSearch: logic.search(startTimestamp, endTimestamp, filters)
        }
        detail: DetailPanel {
            id: detail
            width: parent.width
            height: parent.height - root.timelineHeight
            onPlayed: root.showTimeline()
            onCameraSwitched: mediator.updateTimelineFocusInfo()
        }
    }

    // The timeline panel is more than half of the tab's items and many searches never play a
    // record: made the first time the detail tile plays, below the tab, so that it slides in.
    Loader {
        id: timelineLoader
        objectName: "dataTimelineLoader"
        width: parent.width
        z: 5
        active: false
        sourceComponent: TimelinePanel {
            objectName: "dataTimeline"
            height: 140
            y: isOpened ? root.height - height : root.height
            visible: isOpened || slide.running
            showSwitchToLiveButton: false
            enableSwitchButton: UserPermission.hasPlayback
            Behavior on y { NumberAnimation { id: slide; duration: 500; easing.type: Easing.InOutQuart } }
            onEventTypeListChanged: {
                root.eventTypes = eventTypeList
                if (root.eventFilterModel && typeof root.eventFilterModel.UpdateFilterRules === "function")
                    root.eventFilterModel.UpdateFilterRules(EventUtil.getFilterRules(eventTypeList), true)
            }
        }
    }
    PlayControlMediator {
        id: mediator
        objectName: "dataMediator"
        timeline: timelineLoader.item
        viewcell: detail.viewCell
    }
    // the timeline starting to play or rewind brings the detail panel in
    Connections {
        target: detail.viewCell
        function onPlayStateChanged() {
            if (detail.viewCell.playState === KvViewCellPlayState.playing && !detail.isOpened)
                detail.show()
        }
    }

    Component.onCompleted: {
        category.init(uid)
        table.init(uid)
        criteria.init(uid)
        criteria.show()
    }
    Component.onDestruction: {
        if (typeof framework !== "undefined" && framework)
            framework.clearQMLComponentCache()
        if (plugin) {
            plugin.stopQuerySearchAmount(uid)
            plugin.removeDataModel(uid)
        }
    }
}
