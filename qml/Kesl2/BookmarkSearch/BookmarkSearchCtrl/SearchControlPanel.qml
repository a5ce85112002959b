import QtQuick 2.15
import "../../Common/Button"
import "../../Common/InputBox"
import "../../Common/Loading"
import "../../Common/DateTimeRangeFilter"
import "../../fonts"

// The control bar over the results: the text filter, the result count (a spinner while searching),
// the time range, the switch between thumbnails and table, the sort choice of the thumbnail view and
// "Delete bookmarks". A sort entry starts descending; choosing it sorts by it and flips its
// direction for the next choice. reset() brings back thumbnails, the first sort entry's look, an
// empty filter box and no time range.
Item {
    id: root

    property int resultCount: 0
    property bool searching: false
    property bool thumbnailMode: true
    property bool deleteShown: false
    property bool deleteEnabled: false
    readonly property alias filterBox: filterBox
    readonly property alias timeFilter: timeFilter
    readonly property alias sortButton: sortButton
    readonly property alias deleteButton: deleteButton
    readonly property alias countText: countText
    readonly property alias sortEntries: core.entries
    readonly property alias sortDropDown: dropDown

    signal filterTextChanged(string text)
    // hasRange false: no time rule
    signal timeRangeChanged(bool hasRange, real startTimestamp, real endTimestamp)
    signal viewModeChosen(bool thumbnail)
    signal sortChosen(string roleName, bool ascending)
    signal deleteClicked()

    function reset() {
        core.entries = core.fresh()
        core.current = 0
        dropDown.visible = false
        filterBox.text = ""
        timeFilter.reset()
        thumbnailMode = true
    }
    // Chooses the sort entry of a role as a click would.
    function chooseSort(index) {
        var e = core.entries[index]
        if (!e)
            return
        dropDown.visible = false
        core.current = index
        var ascending = e.ascending
        var next = core.entries.slice()
        next[index] = { text: e.text, role: e.role, ascending: !e.ascending }
        core.entries = next
        root.sortChosen(e.role, ascending)
    }

    QtObject {
        id: core
        property int current: 0
        property var entries: fresh()
        function fresh() {
            return [{ text: qsTr("Sort by time"), role: "dispDateTimeRole", ascending: false },
                    { text: qsTr("Sort by bookmark name"), role: "cameraNameRole", ascending: false },
                    { text: qsTr("Sort by creator"), role: "creatorRole", ascending: false }]
        }
    }

    Row {
        id: left
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 20
        FilterInputBox {
            id: filterBox
            objectName: "bookmarkFilterBox"
            width: 300
            height: 30
            hintText: qsTr("Search bookmarks")
            onTextChanged: root.filterTextChanged(text)
        }
        Item {
            width: Math.max(countText.implicitWidth, 30)
            height: 30
            Text {
                id: countText
                objectName: "bookmarkResultCount"
                visible: !root.searching
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: root.resultCount === 1 ? qsTr("%L1 result").arg(1) : qsTr("%L1 results").arg(root.resultCount)
                color: "#c5c5c5"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            LoadingSmall {
                objectName: "bookmarkSearchBusy"
                visible: root.searching
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
            }
        }
        SearchDateTimeFilter {
            id: timeFilter
            objectName: "bookmarkTimeFilter"
            property bool wasOpen: false
            onIsSettingPanelClosedChanged: {
                if (!isSettingPanelClosed) {
                    wasOpen = true
                    return
                }
                if (wasOpen)
                    root.timeRangeChanged(hasSelectionRange, hasSelectionRange ? getStartTimestamp() : 0,
                                          hasSelectionRange ? getEndTimestamp() : 0)
                wasOpen = false
            }
            onClearFilter: root.timeRangeChanged(false, 0, 0)
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        TextButton {
            id: sortButton
            objectName: "bookmarkSortButton"
            visible: root.thumbnailMode
            minWidth: 200
            text: core.entries[core.current].text
            onClicked: {
                var p = sortButton.mapToItem(root, 0, sortButton.height)
                dropDown.x = p.x
                dropDown.y = p.y
                dropDown.visible = !dropDown.visible
            }
        }
        TextButton {
            objectName: "bookmarkThumbnailViewButton"
            text: qsTr("Thumbnail view")
            buttonColor: root.thumbnailMode ? "#3498db" : "#34393d"
            onClicked: { root.thumbnailMode = true; root.viewModeChosen(true) }
        }
        TextButton {
            objectName: "bookmarkListViewButton"
            text: qsTr("List view")
            buttonColor: !root.thumbnailMode ? "#3498db" : "#34393d"
            onClicked: { root.thumbnailMode = false; dropDown.visible = false; root.viewModeChosen(false) }
        }
        TextButton {
            id: deleteButton
            objectName: "bookmarkDeleteButton"
            visible: root.deleteShown
            enabled: root.deleteEnabled
            opacity: enabled ? 1 : 0.4
            text: qsTr("Delete bookmarks")
            onClicked: root.deleteClicked()
        }
    }

    Column {
        id: dropDown
        objectName: "bookmarkSortDropDown"
        visible: false
        z: 100
        Repeater {
            model: core.entries
            Rectangle {
                objectName: "bookmarkSortEntry_" + index
                width: Math.max(sortButton.width, 200)
                height: 30
                color: entryArea.containsMouse ? "#3a3e42" : "#2b3033"
                Text {
                    x: 10
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: modelData.text
                    color: index === core.current ? "#ffffff" : "#c5c5c5"
                    font.family: RobotoRegular.name
                    font.pixelSize: 13
                }
                MouseArea {
                    id: entryArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.chooseSort(index)
                }
            }
        }
    }
}
