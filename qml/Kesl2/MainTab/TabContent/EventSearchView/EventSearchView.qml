import QtQuick 2.15
import "../.."
import ".."
import "."
import "../../../Common"
import "../../../Common/ComboBox"
import "../../../Common/UserPermission"
import "../../../Playback/TimelinePanel"
import "../../../Playback/TimelinePanel/Controls/EventControl"
import "../../../Playback/PlayControlMediator"
import "EventPlayPanel"
import "../../../ThumbnailSearch"
import "../../../js/Common.js" as Common

// The event search tab: a drop-down of the three flavours at the top left, the chosen flavour's
// view under it and, once the flavour plays an event, the timeline of its playing tile sliding in
// at the bottom (not for security events), and over them the play panel of a chosen event. The tab
// owns the cache folder its snapshot grids fill.
MainTabContent {
    id: root
    objectName: "eventSearchView" + uid
    tabType: MainTabType.eventSearch

    readonly property alias viewModel: vm
    readonly property alias flavourView: flavourLoader.item
    // null until the flavour first plays an event (see the loader below)
    readonly property var timelinePanel: timelineLoader.item
    // null until the first event is played (see the loader below)
    readonly property var playPanel: player.item
    readonly property alias mediator: mediator
    readonly property alias thumbnailSearch: thumbnails.item
    readonly property string cacheKey: Common.guid()
    property var cacheHelper: null
    // the models on the timeline of the tile playing now
    property var playingUid: ""
    property var eventFilterModel: null
    // the event kinds the timeline shows (every kind until its menu says otherwise)
    property var eventTypes: ["none"].concat(EventType.allEvent())

    // The flavour plays an event in its tile: the timeline shows that tile's recordings, bookmarks
    // and events, and comes in.
    function showTimelineOf(nodeId, timestamp) {
        var cell = flavourView ? flavourView.viewCell : null
        var uid = cell && cell.uid !== undefined ? cell.uid : ""
        playingUid = uid
        timelineLoader.active = true
        var timeline = timelineLoader.item
        var events = TimelineEventSearchPlugin.getEventResultModel(uid)
        eventFilterModel = events && typeof events.GetFilterModel === "function"
                           ? events.GetFilterModel(EventUtil.getFilterRules(eventTypes), true) : null
        timeline.recIntervalModel = IntervalSearchPlugin.getIntervalModel(uid)
        timeline.bookmarkModel = BookmarkPlugin.getBookmarkModelForTimeline(uid)
        timeline.eventMergeModel = TimelineEventSearchPlugin.getEventResultMergeModel(uid, eventFilterModel)
        timeline.qryCameraRecInfo = [{ nodeIDs: [nodeId], path: "" }]
        mediator.updateTimelineFocusInfo()
        vm.playbackEvent(nodeId, timestamp)
        if (vm.showTimeline) {
            timeline.show()
            timeline.forceActiveFocus()
        }
    }

    EventSearchViewModel { id: vm }

    Component.onCompleted: cacheHelper = CacheHelperMap.create(cacheKey)
    // The map forgets the helper but keeps the object: the tab that made it deletes it (each closed
    // tab left one for the rest of the run).
    Component.onDestruction: {
        if (cacheHelper)
            cacheHelper.removeCachePath()
        CacheHelperMap.remove(cacheKey)
        if (cacheHelper)
            cacheHelper.destroy()
    }

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }

    ComboBox {
        id: typeBox
        objectName: "eventSearchTypeBox"
        x: 20
        y: 14
        z: 2
        width: Math.max(root.width * 0.22 - 60, 320)
        height: 32
        host: root
        Component.onCompleted: {
            dropList.model = typeModel
            dropList.canEmpty = false
            dropList.setSelectIDList([String(vm.searchType)])
        }
        onSelectedIdsChanged: if (selectedIds.length > 0) vm.setSearchType(selectedIds[0])
    }
    ListModel {
        id: typeModel
        ListElement { idRole: "0"; nameRole: qsTr("General event search") }
        ListElement { idRole: "1"; nameRole: qsTr("Smart VCA event search") }
        ListElement { idRole: "2"; nameRole: qsTr("Trend Micro IoT Security event search") }
    }

    Loader {
        id: flavourLoader
        objectName: "eventSearchFlavour"
        anchors.top: typeBox.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.timelinePanel && root.timelinePanel.visible ? root.height - root.timelinePanel.y : 0
        source: vm.searchViewSource
        onLoaded: {
            item.eventViewModel = vm
            if (item.cacheKey !== undefined)
                item.cacheKey = root.cacheKey
        }
    }
    Connections {
        target: flavourLoader.item
        ignoreUnknownSignals: true
        function onPlaybackVideo(nodeId, timestamp) { root.showTimelineOf(nodeId, timestamp) }
    }

    // The timeline panel is half of the tab's items and most searches never play an event: made
    // the first time the flavour plays one, below the tab, so that it slides in.
    Loader {
        id: timelineLoader
        objectName: "eventSearchTimelineLoader"
        width: parent.width
        active: false
        sourceComponent: TimelinePanel {
            objectName: "eventSearchTimeline"
            height: 140
            y: isOpened && vm.showTimeline ? root.height - height : root.height
            visible: vm.showTimeline && (isOpened || slide.running)
            showSwitchToLiveButton: false
            enableSwitchButton: UserPermission.hasPlayback
            Behavior on y { NumberAnimation { id: slide; duration: 500; easing.type: Easing.OutCubic } }
            onEventTypeListChanged: {
                root.eventTypes = eventTypeList
                if (root.eventFilterModel && typeof root.eventFilterModel.UpdateFilterRules === "function")
                    root.eventFilterModel.UpdateFilterRules(EventUtil.getFilterRules(eventTypeList), true)
            }
        }
    }

    PlayControlMediator {
        id: mediator
        objectName: "eventSearchMediator"
        timeline: timelineLoader.item
        viewcell: root.flavourView && root.flavourView.viewCell && root.flavourView.viewCell.nodeID !== undefined
                  ? root.flavourView.viewCell : null
    }

    // The play panel follows the view model: opened on the device and time it was given. It is a
    // timeline panel, a cell and their menus, a good part of the tab's items: made the first time
    // an event is played, then kept for the next ones.
    Loader {
        id: player
        objectName: "eventPlayPanelLoader"
        anchors.fill: parent
        z: 10
        active: false
        sourceComponent: EventPlayPanel { eventViewModel: vm }
    }
    // The thumbnail search over the tab, made the first time a play panel asks for it (most searches
    // never open it), then opened on the device, time and picture size it was asked for.
    Loader {
        id: thumbnails
        objectName: "eventThumbnailSearchLoader"
        anchors.fill: parent
        z: 11
        active: false
        sourceComponent: ThumbnailSearch { objectName: "eventThumbnailSearch" }
    }
    Connections {
        target: vm
        function onShowThumbnailSearchPanel(nodeID, timestamp, resolution) {
            thumbnails.active = true
            thumbnails.item.open(nodeID, timestamp, resolution)
        }
        function onShowEventPlayPanelChanged() {
            if (vm.showEventPlayPanel) {
                player.active = true
                player.item.visible = true
                player.item.playVideo(String(vm.playPanelNodeID), vm.playPanelTimestamp)
            } else if (player.item) {
                player.item.visible = false
            }
        }
    }
}
