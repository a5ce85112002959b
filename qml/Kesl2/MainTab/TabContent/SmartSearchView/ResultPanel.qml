import QtQuick 2.15
import "../../../Common/PageSwitcher"
import "../../../js/QryCtrl.js" as QryCtrl
import "SmartSearchResult"
import "."

// The results of a search: a page of up to sixteen tiles in a 4 x 4 grid, the pages under it, and
// the detail panel of the chosen tile at the right. Played tiles are remembered by their start
// until a new search begins.
//   ResultPanel { nodeId: camera; smartSearchKey: key; usingSmartSearchII: false
//                 onPlayVideo: timeline.updateTimelineInformation()
//                 onPlayInSimplePlayPanel: player.playVideo(nodeId, startTimestamp) }
Item {
    id: root
    objectName: "smartSearchResultPanel"
    clip: true

    property string nodeId: ""
    property string smartSearchKey: ""
    property bool usingSmartSearchII: false
    // the retriever of the tiles' stills (see SearchResultThumbnailViewLogic)
    property alias snapshotRetriever: logic.snapshotRetriever
    readonly property var viewCell: detail.viewCell
    readonly property int retrievedResultCount: mdSmartSrchResult.count
    property alias detailPanelWidth: detail.width
    readonly property alias detailPanel: detail
    readonly property alias logic: logic
    readonly property alias resultModel: mdSmartSrchResult
    readonly property alias grid: grid
    readonly property alias pageSwitcher: pages
    readonly property int cellMargin: 5
    readonly property int selectedIndex: core.selected
    readonly property var visitedTSList: core.visited

    signal playVideo()
    signal playInSimplePlayPanel(var startTimestamp)

    function setVisitedTS(ts) {
        if (core.visited.indexOf(ts) >= 0)
            return
        var list = core.visited.slice()
        list.push(ts)
        core.visited = list
    }
    function clearVisitedTSList() { core.visited = [] }
    // The page's tiles and their queue gone; the selection with them.
    function clear() {
        logic.clear()
        core.selected = -1
    }
    function reset() {
        clear()
        detail.reset()
        detail.close()
    }

    QtObject {
        id: core
        property int selected: -1
        property var visited: []

        function plugin() {
            if (root.usingSmartSearchII)
                return typeof SmartSearchIIPlugin !== "undefined" ? SmartSearchIIPlugin : null
            return typeof MotionPostSearchPlugin !== "undefined" ? MotionPostSearchPlugin : null
        }
        function readPages(key) {
            var p = plugin()
            if (key !== root.smartSearchKey || !p)
                return
            pages.currentPage = Math.max(1, Number(p.currentPage(key)) || 1)
            pages.totalPage = Math.max(1, Number(p.pagesCount(key)) || 1)
        }
        function select(row) {
            selected = row
            detail.startTimestamp = mdSmartSrchResult.get(row).triggerStartTimestampRole
        }
        function startOf(row) { return mdSmartSrchResult.get(row).triggerStartTimestampRole }
    }
    onUsingSmartSearchIIChanged: core.readPages(smartSearchKey)

    ListModel { id: mdSmartSrchResult }

    SearchResultThumbnailViewLogic {
        id: logic
        model: mdSmartSrchResult
        smartSearchKey: root.smartSearchKey
        nodeID: root.nodeId
        usingSmartSearchII: root.usingSmartSearchII
        cellWidth: Math.max(1, Math.floor(grid.cellWidth - 2 * root.cellMargin))
        cellHeight: Math.max(1, Math.floor(grid.cellHeight - 2 * root.cellMargin))
    }
    Connections {
        target: core.plugin()
        ignoreUnknownSignals: true
        function onCurrentPageChanged(key) { core.readPages(key) }
        function onPagesCountChanged(key) { core.readPages(key) }
    }

    Item {
        id: gridArea
        objectName: "resultGridArea"
        anchors { left: parent.left; top: parent.top; bottom: pages.top; bottomMargin: 8
                  right: detail.isOpened ? detail.left : parent.right }

        GridView {
            id: grid
            objectName: "resultGrid"
            anchors.fill: parent
            interactive: false
            cellWidth: Math.floor(width / 4)
            cellHeight: Math.floor(height / 4)
            model: mdSmartSrchResult
            delegate: Item {
                width: grid.cellWidth
                height: grid.cellHeight
                SnapshotDelegate {
                    objectName: "snapshotDelegate" + index
                    anchors.fill: parent
                    anchors.margins: root.cellMargin
                    usingSmartSearchII: root.usingSmartSearchII
                    isStereoCam: QryCtrl.isStereoCamera(root.nodeId) === true
                    selected: core.selected === index
                    visited: core.visited.indexOf(model.triggerStartTimestampRole) >= 0
                    snapshotSource: model.snapshotImgSrcRole
                    durationSec: model.durationSecRole
                    triggerRegion: model.triggerRegionRole
                    srcResolution: model.srcResolutionRole
                    areaList: model.areaListRole
                    onSelect: core.select(index)
                    onPlay: {
                        core.select(index)
                        root.setVisitedTS(core.startOf(index))
                        detail.show(snapshot)
                        detail.open()
                    }
                    onSelectAndPlay: {
                        core.select(index)
                        root.setVisitedTS(core.startOf(index))
                        detail.open()
                        detail.play()
                    }
                }
            }
        }
    }
    PageSwitcher {
        id: pages
        objectName: "resultPages"
        anchors { horizontalCenter: gridArea.horizontalCenter; bottom: parent.bottom; bottomMargin: 4 }
        buttonHeight: 32
        pageTextSize: 16
        onClickPrevBtn: logic.prevPage()
        onClickNextBtn: logic.nextPage()
    }
    DetailPanel {
        id: detail
        anchors { top: parent.top; bottom: parent.bottom }
        x: root.width - width
        nodeId: root.nodeId
        onPlayVideo: root.playVideo()
        onPlayInSimplePlayPanel: root.playInSimplePlayPanel(detail.startTimestamp)
    }
}
