import QtQuick 2.15
import KExtension.Preferences 1.0
import "../ThumbnailSearch.js" as Search

// The grid of snapshots: `cellsPerRow` cells of the given ratio per row. A click selects a cell
// (a frame in the global colour) and gives the grid the keys; Enter plays the selected snapshot;
// losing the keys clears the selection.
GridView {
    id: root

    property int cellsPerRow: 5
    property real cellRatio: 16 / 9
    property int intervalSec: 0
    property string locID: ""
    property string relayPath: ""
    property bool sideBySide: false
    property int selectedIndex: -1
    readonly property color globalColor: (Preferences.settings && Preferences.settings.style && Preferences.settings.style.common
                                          && Preferences.settings.style.common.globalColor) || "#f1c40f"

    signal playRequested(int index)
    signal zoomRequested(int index, Item cell)

    // the cell item of a row, when made
    function cellAt(index) {
        for (var i = 0; i < contentItem.children.length; ++i) {
            var c = contentItem.children[i]
            if (c.objectName === "thumbnailCell" && c.cellIndex === index)
                return c
        }
        return null
    }
    function playSelected() {
        if (selectedIndex < 0 || selectedIndex >= count)
            return false
        if (model.get(selectedIndex).snapshotImgSrcRole === "")
            return false
        playRequested(selectedIndex)
        return true
    }
    function hideCoverControls() {
        for (var i = 0; i < contentItem.children.length; ++i) {
            var c = contentItem.children[i]
            if (c.objectName === "thumbnailCell")
                c.cover.hideControls()
        }
    }

    cellWidth: width / Math.max(1, cellsPerRow)
    cellHeight: cellWidth / (cellRatio > 0 ? cellRatio : 16 / 9)
    interactive: false
    clip: false
    activeFocusOnTab: true
    keyNavigationEnabled: false
    highlightFollowsCurrentItem: false

    onActiveFocusChanged: if (!activeFocus) selectedIndex = -1
    Keys.onReturnPressed: playSelected()
    Keys.onEnterPressed: playSelected()

    delegate: Item {
        id: cell
        objectName: "thumbnailCell"
        readonly property int cellIndex: index
        readonly property alias cover: cover
        readonly property alias picture: picture
        readonly property bool empty: model.snapshotImgSrcRole === "" || picture.failed
        width: root.cellWidth
        height: root.cellHeight

        RatioBound {
            id: box
            objectName: "ratioBox"
            ratio: root.cellRatio
            inset: 2

            ThumbnailSnapshot {
                id: picture
                anchors.fill: parent
                visible: !cell.empty
                sideBySide: root.sideBySide
                source: model.snapshotImgSrcRole
            }
            NoRecordSnapshot {
                objectName: "noRecordSnapshot"
                anchors.fill: parent
                visible: cell.empty
            }
            SnapshotCover {
                id: cover
                objectName: "snapshotCover"
                anchors.fill: parent
                timestamp: model.timestampRole
                nextTimestamp: model.nextTimestampRole
                intervalSec: root.intervalSec
                empty: cell.empty
                locID: root.locID
                relayPath: root.relayPath
                sideBySide: root.sideBySide
                onSelected: {
                    root.selectedIndex = index
                    root.forceActiveFocus()
                }
                onPlay: root.playRequested(index)
                onZoomIn: root.zoomRequested(index, cell)
            }
        }
        Rectangle {
            objectName: "selectionFrame"
            anchors.fill: box
            visible: root.selectedIndex === index
            color: "transparent"
            border.width: 2
            border.color: root.globalColor
        }
    }
}
