import QtQuick 2.15
import "."

// One group of the thumbnail view: its title and its bookmarks, six to a row. Each cell made
// reports cellAdded (to ask for its picture); a press on a cell is backgroundClicked(bookmarkIdx,
// mouse, pos) with pos in the group's coordinates.
Column {
    id: root

    property int groupIdx: -1
    property var members: null
    property string title: ""
    property real cellWidth: 100
    property real cellHeight: 100
    // the selected columns of this group
    property var selectedCols: []
    property var isStereo: function (nodeId) { return false }
    // the answer already had for a bookmark's picture: its source, "" for none, null when not asked
    property var sourceOf: function (bookmarkID) { return null }
    readonly property alias titleBar: titleBar

    signal backgroundClicked(int bookmarkIdx, var mouse, var pos)
    signal playButtonClicked(int bookmarkIdx)
    signal cellAdded(string bookmarkID, string locID, string relayPath, real timestamp, string nodeId)

    function nodeIdOf(cameraID, relayPath) {
        var cam = cameraID === undefined || cameraID === null ? "" : String(cameraID)
        var relay = relayPath === undefined || relayPath === null ? "" : String(relayPath)
        return relay === "" ? cam : relay + "/" + cam
    }
    function cellAt(bookmarkIdx) { return cells.itemAt(bookmarkIdx) }

    GroupTitle {
        id: titleBar
        objectName: "thumbnailGroupTitle_" + root.groupIdx
        width: root.width
        text: root.title
    }
    Grid {
        columns: 6
        Repeater {
            id: cells
            model: root.members
            CellDelegate {
                id: cell
                readonly property string bookmarkID: model.idRole === undefined ? "" : String(model.idRole)
                readonly property string nodeId: root.nodeIdOf(model.cameraIDRole, model.relayPathRole)
                objectName: "bookmarkCell_" + root.groupIdx + "_" + index
                width: root.cellWidth
                height: root.cellHeight
                startTimestamp: Number(model.startTimestampRole)
                endTimestamp: Number(model.endTimestampRole)
                stereo: !!root.isStereo(nodeId)
                selected: root.selectedCols.indexOf(index) >= 0
                onBackgroundClicked: root.backgroundClicked(index, mouse, cell.mapToItem(root, mouse.x, mouse.y))
                onPlayButtonClicked: root.playButtonClicked(index)
                // the picture of the bookmark shown: one already had, else asked for
                function refresh() {
                    var known = root.sourceOf(bookmarkID)
                    if (known !== null && known !== undefined) {
                        snapshotSource = known === "" ? "failed" : known
                        return
                    }
                    snapshotSource = ""
                    root.cellAdded(bookmarkID, model.locationIDRole === undefined ? "" : String(model.locationIDRole),
                                   model.relayPathRole === undefined ? "" : String(model.relayPathRole),
                                   Number(model.startTimestampRole), nodeId)
                }
                onBookmarkIDChanged: refresh()
                Component.onCompleted: refresh()
            }
        }
    }
}
