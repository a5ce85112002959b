import QtQuick 2.15
import "../../../fonts"

// The drop-down of a cell's latest bookmarks: up to three snapshots, then "Bookmark setting" and
// "Bookmark list". It closes when it loses the focus and a while after the pointer left it; closing
// empties it. Pictures are asked through reqSnapshot and come back through setSnapshot with the id
// "<entry index>x<start time>".
//   panel.addBookmark({ bookmarkID: "b1", start: t0, end: t1, locID: "Loc1", relayPath: "", nodeID: "C_1" })
FocusScope {
    id: root

    readonly property int maxListNum: 3
    readonly property size snapshotSize: Qt.size(128, 96)
    readonly property int listTopMargin: 5
    readonly property int entrySpacing: 5
    readonly property int buttonSpace: 20
    readonly property int buttonHeight: 24
    readonly property bool full: entries.count >= maxListNum
    readonly property int bookmarkCount: entries.count
    readonly property bool opened: core.opened
    property int totalBmkAmount: 0
    property bool showCollectionButton: true
    property bool showSettingsButton: true
    property bool canDelete: false
    property int closeDelay: 6000
    property var isStereo: function (nodeID) { return false }

    signal delBookmark(string bmkID, string relayPath)
    signal playBookmark(string bmkID, var timestamp)
    signal openCollection()
    signal openBookmarkSettings()
    signal reqSnapshot(string snapshotID, string locID, string relayPath, var timestamp, size preferSize)
    signal panelOpened()
    signal panelClosed()

    width: 138
    height: getHeight(Math.min(maxListNum, totalBmkAmount))
    visible: core.opened
    clip: true

    Behavior on height { NumberAnimation { duration: 200 } }

    function getHeight(bmkAmount) {
        var n = Math.min(maxListNum, Math.max(0, bmkAmount))
        if (n === 0)
            return core.opened ? snapshotSize.height + listTopMargin + buttonSpace + buttonHeight : 0
        return n * snapshotSize.height + (n - 1) * entrySpacing + listTopMargin + buttonSpace + buttonHeight
    }

    function openPanel() {
        core.opened = true
        forceActiveFocus()
        closeTimer.restart()
        buttonsFade.restart()
        panelOpened()
    }
    function closePanel() {
        if (!core.opened)
            return
        core.opened = false
        closeTimer.stop()
        reset()
        panelClosed()
    }
    function reset() {
        entries.clear()
        totalBmkAmount = 0
    }
    // info: { bookmarkID, start, end, locID, relayPath, nodeID }; an entry already shown or a full
    // list takes nothing.
    function addBookmark(info) {
        if (full || core.indexOfBookmark(info.bookmarkID) >= 0)
            return false
        var index = entries.count
        var stereo = !!isStereo(info.nodeID)
        var id = index + "x" + info.start
        entries.append({ bookmarkID: String(info.bookmarkID), start: info.start, end: info.end,
                         relayPath: info.relayPath || "", snapshotID: id, source: "", snapshotState: "loading",
                         stereo: stereo })
        reqSnapshot(id, info.locID, info.relayPath || "", info.start, stereo ? Qt.size(0, 0) : snapshotSize)
        return true
    }
    function setSnapshot(snapshotID, imgSource) {
        var i = core.indexOfSnapshot(String(snapshotID))
        if (i < 0) {
            core.log("bmkSnapshotListView.currentItem is null or undefined !!!", "Bookmark snapshot")
            return
        }
        entries.setProperty(i, "source", imgSource || "")
        entries.setProperty(i, "snapshotState", imgSource ? "loaded" : "none")
    }

    onActiveFocusChanged: if (!activeFocus) closePanel()

    QtObject {
        id: core
        property bool opened: false

        function log(text, module) {
            if (typeof _GLog_ !== "undefined" && _GLog_ !== null)
                _GLog_.log(_GLog_.info, module, text)
        }
        function indexOfBookmark(id) {
            for (var i = 0; i < entries.count; ++i)
                if (entries.get(i).bookmarkID === String(id))
                    return i
            return -1
        }
        // The index before the "x" names the entry; an entry that moved up after a deletion is
        // still found by its id.
        function indexOfSnapshot(id) {
            var i = parseInt(id.split("x")[0], 10)
            if (i >= 0 && i < entries.count && entries.get(i).snapshotID === id)
                return i
            for (var k = 0; k < entries.count; ++k)
                if (entries.get(k).snapshotID === id)
                    return k
            return -1
        }
    }

    ListModel { id: entries }

    Timer {
        id: closeTimer
        interval: root.closeDelay
        onTriggered: root.closePanel()
    }
    Rectangle {
        anchors.fill: parent
        color: "#1a1d1f"
    }

    // Everything of the panel sits inside the area, so that it keeps the pointer over the buttons.
    MouseArea {
        id: panelArea
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
        onContainsMouseChanged: {
            if (containsMouse)
                closeTimer.stop()
            else if (root.opened)
                closeTimer.restart()
        }

        Column {
            objectName: "bookmarkEntries"
            x: (root.width - root.snapshotSize.width) / 2
            y: root.listTopMargin
            spacing: root.entrySpacing
            Repeater {
                model: entries
                delegate: BookmarkListSnapshotDelegate {
                    objectName: "bookmarkEntry" + index
                    bookmarkID: model.bookmarkID
                    startTime: model.start
                    endTime: model.end
                    source: model.source
                    snapshotState: model.snapshotState
                    stereo: model.stereo
                    canDelete: root.canDelete
                    onPlay: {
                        root.playBookmark(bookmarkID, startTime)
                        root.closePanel()
                    }
                    onRemove: spinAway()
                    // The entry goes after the signal: removing it ends this delegate.
                    onSpunAway: {
                        var at = index
                        root.delBookmark(bookmarkID, model.relayPath)
                        entries.remove(at)
                    }
                    onImageError: {
                        core.log("Snapshot status Image.Error!!!", "Bookmark list")
                        entries.setProperty(index, "snapshotState", "none")
                    }
                }
            }
        }
        Image {
            objectName: "bookmarkListNoImage"
            visible: root.totalBmkAmount === 0
            x: (root.width - root.snapshotSize.width) / 2
            y: root.listTopMargin
            width: root.snapshotSize.width
            height: root.snapshotSize.height
            source: "../../../img/bookmark/no_image.svg"
            sourceSize: root.snapshotSize
        }

        Row {
            id: buttons
            anchors.bottom: parent.bottom
            anchors.bottomMargin: root.buttonSpace / 2
            anchors.horizontalCenter: parent.horizontalCenter
            height: root.buttonHeight
            spacing: 8
            opacity: 0

            PanelButton {
                objectName: "bookmarkSettingButton"
                visible: root.showSettingsButton
                iconSource: "../../../img/bookmark/btn_settings.svg"
                text: qsTr("Bookmark setting")
                onClicked: root.openBookmarkSettings()
            }
            PanelButton {
                objectName: "bookmarkCollectionButton"
                visible: root.showCollectionButton
                iconSource: "../../../img/bookmark/btn_list.svg"
                text: qsTr("Bookmark list")
                onClicked: {
                    root.openCollection()
                    root.closePanel()
                }
            }
        }
        NumberAnimation {
            id: buttonsFade
            target: buttons
            property: "opacity"
            from: 0
            to: 1
            duration: 300 * entries.count + 200
        }
    }
}
