import QtQuick 2.15
import "../.."
import ".."
import "."
import "../../../Common/UserPermission"
import "../../../Common/SearchTab"
import "../../../Playback/TimelinePanel"
import "../../../Playback/PlayControlMediator"
import "../../../ThumbnailSearch"
import "TitlePanel"
import "SearchCriteriaPanel"
import "ResultPanel"
import "DetailPanel"
import "MuteSettingPanel"
import "AlarmPlayPanel"

// The alarm list tab: the title bar across the top; under it the search criteria at the left, the
// alarms, and the focused alarm's details at the right; the timeline of the detail gallery's tile
// slides up from the bottom while it plays. Ctrl+F marks the selected alarms as false alarms, Ctrl+M
// (live list, a selection) opens the mute panel. Searching and going back to live first close the
// detail panel.
MainTabContent {
    id: root
    objectName: "alarmSearchView" + uid
    tabType: MainTabType.alarmSearch

    readonly property alias viewModel: vm
    readonly property alias titlePanel: title
    readonly property alias criteriaPanel: criteria
    readonly property alias resultPanel: results
    readonly property alias detailPanel: detail
    readonly property alias mutePanel: mute
    // null until the first alarm is played (see the loader below)
    readonly property var playPanel: player.item
    // null until a tile first plays (see the loader below)
    readonly property var timelinePanel: timelineLoader.item
    readonly property alias mediator: mediator
    readonly property var thumbnailSearch: thumbnails.item

    // the launcher's event search entry opens the tab on its criteria
    function openSlidePanel() { criteria.open() }

    // Runs `action` once the detail panel has closed (at once when it is closed).
    function afterDetailPanelClosed(action) {
        if (!detail.isOpened && !detail.isRunning) {
            action()
            return
        }
        core.pending = action
        detail.close()
    }
    // the detail gallery's tile plays: its timeline comes in
    function showTimeline() {
        timelineLoader.active = true
        var timeline = timelineLoader.item
        var cell = vm.viewCell
        var uid = cell && cell.uid !== undefined ? cell.uid : ""
        timeline.recIntervalModel = IntervalSearchPlugin.getIntervalModel(uid)
        timeline.bookmarkModel = BookmarkPlugin.getBookmarkModelForTimeline(uid)
        var events = TimelineEventSearchPlugin.getEventResultModel(uid)
        timeline.eventMergeModel = TimelineEventSearchPlugin.getEventResultMergeModel(uid, events)
        mediator.updateTimelineFocusInfo()
        core.timelineShown = true
    }

    AlarmSearchViewViewModel { id: vm }
    QtObject {
        id: core
        property var pending: null
        property bool timelineShown: false
    }

    Component.onCompleted: vm.start(root)
    Component.onDestruction: vm.finish()

    Keys.onPressed: {
        if (!(event.modifiers & Qt.ControlModifier))
            return
        if (event.key === Qt.Key_F) {
            event.accepted = true
            vm.setSelectionFalseAlarm()
        } else if (event.key === Qt.Key_M) {
            event.accepted = true
            vm.checkToOpenMuteSettingPanel()
        }
    }

    SearchTabFrame {
        id: frame
        anchors.fill: parent
        bottomInset: root.timelinePanel && root.timelinePanel.visible ? root.height - root.timelinePanel.y : 0
        criteriaWidth: Math.max(root.width * 0.22, 320)
        criteriaOpen: criteria.isOpened
        detailWidth: Math.max(root.width * 0.25, 320)
        detailOpen: detail.isOpened

        title: TitlePanel {
            id: title
            width: parent.width
            viewModel: vm
        }
        results: ResultPanel {
            id: results
            anchors.fill: parent
            viewModel: vm
            focus: true
        }
        criteria: SearchCriteriaPanel {
            id: criteria
            width: parent.width
            height: parent.height
            viewModel: vm
        }
        detail: DetailPanel {
            id: detail
            width: parent.width
            height: parent.height
            alarmViewModel: vm
            // the slide starts once the change is made: whether it runs is known on the next turn
            onIsOpenedChanged: if (!isOpened) Qt.callLater(root.runPendingIfClosed)
            onIsRunningChanged: if (!isRunning && !isOpened) root.runPending()
        }
    }
    function runPendingIfClosed() {
        if (!detail.isOpened && !detail.isRunning)
            runPending()
    }
    function runPending() {
        var a = core.pending
        core.pending = null
        if (typeof a === "function")
            a()
    }

    MuteSettingPanel {
        id: mute
        z: 6
        anchors.horizontalCenter: parent.horizontalCenter
        y: visible ? title.height : -height
        Behavior on y { NumberAnimation { duration: 166; easing.type: Easing.OutQuad } }
        onMuteAlarm: vm.muteAlarm(duration)
        onClose: {
            visible = false
            results.forceActiveFocus()
        }
    }

    // The timeline panel is half of the tab's items and most alarm lists are never played from:
    // made the first time a tile plays, below the tab, so that it slides in.
    Loader {
        id: timelineLoader
        objectName: "alarmSearchTimelineLoader"
        width: parent.width
        active: false
        sourceComponent: TimelinePanel {
            objectName: "alarmSearchTimeline"
            height: 140
            y: core.timelineShown ? root.height - height : root.height
            visible: core.timelineShown || slide.running
            showSwitchToLiveButton: false
            enableSwitchButton: UserPermission.hasPlayback
            Behavior on y { NumberAnimation { id: slide; duration: 500; easing.type: Easing.InOutQuart } }
            Keys.onPressed: mediator.keyEventHandler(event)
        }
    }
    PlayControlMediator {
        id: mediator
        objectName: "alarmSearchMediator"
        timeline: timelineLoader.item
        viewcell: vm.viewCell && vm.viewCell.nodeID !== undefined ? vm.viewCell : null
    }

    // The player is a timeline panel, a cell and their menus, more than a third of the tab's items:
    // made the first time an alarm is played, then kept for the next ones.
    Loader {
        id: player
        objectName: "alarmPlayPanelLoader"
        anchors.fill: parent
        z: 10
        active: false
        sourceComponent: AlarmPlayPanel { viewModel: vm }
    }
    // made the first time the play panel asks for it
    Loader {
        id: thumbnails
        objectName: "alarmThumbnailSearchLoader"
        anchors.fill: parent
        z: 11
        active: false
        sourceComponent: ThumbnailSearch { objectName: "alarmThumbnailSearch" }
    }

    Connections {
        target: vm
        function onStartSearching(triggerTypeList, statusTypeList, startTime, endTime, relayPathList, rules) {
            root.afterDetailPanelClosed(function () {
                vm.queryAlarm(triggerTypeList, statusTypeList, startTime, endTime, relayPathList, rules)
            })
        }
        function onClickBackToLive() { root.afterDetailPanelClosed(function () { vm.backToLive() }) }
        function onOpenDetailPanel(row) {
            detail.viewModel.setData(row)
            detail.open()
        }
        function onUpdateDetailPanel(row) { detail.viewModel.setData(row) }
        function onTableViewSelectionChanged(row) { if (detail.isOpened) detail.viewModel.setData(row) }
        function onResetDetailPanel() { detail.viewModel.reset() }
        function onOpenMuteSettingPanel() { mute.open() }
        function onPlayVideo(nodeId, timestamp) { root.showTimeline() }
        function onShowAlarmPlayPanelChanged() { if (vm.showAlarmPlayPanel) player.active = true }
        function onShowThumbnailSearchPanel(nodeID, timestamp, resolution) {
            thumbnails.active = true
            thumbnails.item.open(nodeID, timestamp, resolution)
        }
    }
}
