import QtQuick 2.15
import "../../KorvQuick/KvListGroupView"
import "../../fonts"
import "."

// The grouped page as a table: the header (Time, Bookmark name, Creator, Description; a click asks
// for sorting by that column), then per group its title and its rows, 20 px between groups.
// Hovering a row shows its play button.
Item {
    id: root

    property var groupModel: null
    property var selection: null
    property var groupTitleOf: function (value) { return value === undefined || value === null ? "" : String(value) }
    readonly property int rowHeight: 40
    readonly property var columnWidths: [300, 240, 244, Math.max(0, width - 784)]
    readonly property var columnRoles: ["dispDateTimeRole", "cameraNameRole", "creatorRole", "descRole"]
    readonly property alias header: header
    readonly property alias listView: list

    signal bookmarkPressed(int groupIdx, int bookmarkIdx, var mouse, var pos)
    signal playRequested(int groupIdx, int bookmarkIdx)
    signal sortRequested(string roleName, bool ascending)
    signal moved()

    function scrollToTop() { list.positionViewAtBeginning(); list.contentY = list.originY }
    // Marks the header's column of a role as the sorting one.
    function showSorting(roleName, ascending) {
        var i = columnRoles.indexOf(roleName)
        if (i < 0)
            return
        header.groupList[i].ascending = ascending
        header.currentIndex = i
    }
    function rowAt(groupIdx, bookmarkIdx) {
        var g = list.itemAtIndex(groupIdx)
        return g ? g.rowAt(bookmarkIdx) : null
    }

    clip: true

    GroupCtrlBar {
        id: header
        objectName: "bookmarkListHeader"
        fontFamily: RobotoRegular.name
        groupList: [
            Group { title: qsTr("Time"); displayRole: "dispDateTimeRole"; ascending: false; size: Qt.size(root.columnWidths[0], 30) },
            Group { title: qsTr("Bookmark name"); displayRole: "cameraNameRole"; ascending: false; size: Qt.size(root.columnWidths[1], 30) },
            Group { title: qsTr("Creator"); displayRole: "creatorRole"; ascending: false; size: Qt.size(root.columnWidths[2], 30) },
            Group { title: qsTr("Description"); displayRole: "descRole"; ascending: false; size: Qt.size(root.columnWidths[3], 30) }
        ]
        onClicked: root.sortRequested(role, ascending)
    }

    ListView {
        id: list
        objectName: "bookmarkTableList"
        y: header.height
        width: root.width
        height: root.height - y
        model: root.groupModel
        spacing: 20
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: root.moved()
        onFlickStarted: root.moved()
        delegate: Column {
            id: group
            readonly property int groupIdx: index
            readonly property var members: model.childModelRole
            readonly property var selectedCols: root.selection && root.selection.selection2DArray[index]
                                                ? root.selection.selection2DArray[index] : []
            function rowAt(i) { return rows.itemAt(i) }
            width: list.width
            Text {
                objectName: "listGroupTitle_" + group.groupIdx
                width: parent.width
                height: root.rowHeight
                leftPadding: 8
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: root.groupTitleOf(model.nameRole)
                color: "#ffffff"
                font.family: RobotoRegular.name
                font.pixelSize: 14
            }
            Repeater {
                id: rows
                model: group.members
                Rectangle {
                    id: row
                    objectName: "bookmarkRow_" + group.groupIdx + "_" + index
                    readonly property bool selected: group.selectedCols.indexOf(index) >= 0
                    readonly property bool hovered: rowArea.containsMouse
                    readonly property alias timeCell: time
                    width: group.width
                    height: root.rowHeight
                    color: selected ? "#3498db" : (hovered ? "#3a3e42" : "transparent")
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onPressed: root.bookmarkPressed(group.groupIdx, index, mouse, mapToItem(root, mouse.x, mouse.y))
                    }
                    Row {
                        BookmarkTimeDelegate {
                            id: time
                            width: root.columnWidths[0]
                            height: row.height
                            text: model.dispDateTimeRole === undefined ? "" : String(model.dispDateTimeRole)
                            hovered: row.hovered
                            onPlayBtnClicked: root.playRequested(group.groupIdx, index)
                        }
                        Repeater {
                            model: [row.textOf(1), row.textOf(2), row.textOf(3)]
                            Text {
                                width: root.columnWidths[index + 1]
                                height: row.height
                                leftPadding: 8
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                                text: modelData
                                color: "#e6e6e6"
                                font.family: RobotoRegular.name
                                font.pixelSize: 13
                            }
                        }
                    }
                    function textOf(col) {
                        var v = col === 1 ? model.cameraNameRole : col === 2 ? model.creatorRole : model.descRole
                        return v === undefined || v === null ? "" : String(v)
                    }
                }
            }
        }
    }
}
