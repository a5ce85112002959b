import QtQuick 2.15
import "../KvScrollArea"
import "."

// A grouped model (one row per group, its members in the row's child model) shown as titled groups
// of tiles under a sorting bar. Tiles can be selected (a cover) and disabled per member and role.
Item {
    id: root

    property var groupModel: null
    property alias groupList: ctrlBar.groupList
    property var hdlrGroupTitleDisplayFunc: function (value) { return value === undefined || value === null ? "" : String(value) }
    property int currentGroup: -1
    property string enableRoleName: ""
    property var enableFunc: function (member, roleName) { return true }
    property int colItemHeight: 40
    property int emptySpaceBetweenGroups: 30
    property string titleFontFamily: ""
    property string itemFontFamily: ""
    property bool ctrlBarVisible: true

    signal groupTitleEntered(string title, var pos)
    signal groupTitleExited(string title)
    signal groupCtrlBarEntered(string text, string role)
    signal groupCtrlBarExited(string text, string role)
    signal groupCtrlBarClicked(string text, string role, bool ascending)
    signal itemEntered(int row, var item, var pos)
    signal itemExited(int row, var item)
    signal itemClicked(int row, var item, var mouse, var pos, int groupIdx, int colIdx)
    signal itemPressed(int row, var dataMap, var pos, int btnType, int groupIdx, int colIdx, var mouse)
    signal itemReleased(int row, var dataMap, var pos)

    width: 300
    height: 600

    // selected tiles: "groupIdx" -> [colIdx, ...]
    property var _selection: ({})

    function _setSelected(groupIdx, colIdx, on) {
        var s = _selection
        var cols = (s[groupIdx] || []).filter(function (c) { return c !== colIdx })
        if (on)
            cols.push(colIdx)
        cols.sort(function (a, b) { return a - b })
        s[groupIdx] = cols
        _selection = s
        _selectionChanged()
    }
    function selectItem(groupIdx, colIdx) { _setSelected(groupIdx, colIdx, true) }
    function deselectItem(groupIdx, colIdx) { _setSelected(groupIdx, colIdx, false) }
    function clearAllSelection() { _selection = ({}) }
    function isSelected(groupIdx, colIdx) {
        return (_selection[groupIdx] || []).indexOf(colIdx) >= 0
    }
    function _members(groupIdx) {
        if (!groupModel || groupIdx < 0 || groupIdx >= groupModel.count)
            return null
        return groupModel.FindItemValue(groupIdx, "childModelRole")
    }
    function getSelectedIDRoleList() {
        var ids = []
        var n = groupModel ? groupModel.count : 0
        for (var g = 0; g < n; ++g) {
            var members = _members(g)
            var cols = _selection[g] || []
            for (var i = 0; i < cols.length; ++i)
                if (members && cols[i] < members.count)
                    ids.push(String(members.FindItemValue(cols[i], "idRole")))
        }
        return ids
    }
    function setSortingType(ctrlIdx, ascending) {
        if (ctrlIdx < 0 || ctrlIdx >= groupList.length)
            return
        groupList[ctrlIdx].ascending = ascending
        ctrlBar.currentIndex = ctrlIdx
    }
    function getCurrentSortingInfo() {
        var g = groupList[ctrlBar.currentIndex]
        return g ? { ascending: g.ascending, roleName: g.displayRole } : { ascending: true, roleName: "" }
    }
    function scrollToEnd() { scroll.scrollToEnd() }

    // A member's whole record: the tree shape keeps it at jsonValueRole, other lists as their roles.
    function _record(members, row) {
        if (!members)
            return ({})
        var m = members.get(row)
        return m.jsonValueRole && typeof m.jsonValueRole === "object" ? m.jsonValueRole : m
    }

    function _tileText(member) {
        var g = root.groupList[ctrlBar.currentIndex]
        var role = g ? g.displayRole : "nameRole"
        var v = member ? member[role] : undefined
        if (g && typeof g.hdlrDisplayFunc === "function")
            return String(g.hdlrDisplayFunc(v))
        return v === undefined || v === null ? "" : String(v)
    }

    Rectangle { anchors.fill: parent; color: "#2b3033" }

    GroupCtrlBar {
        id: ctrlBar
        objectName: "groupCtrlBar"
        visible: root.ctrlBarVisible
        fontFamily: root.titleFontFamily
        onClicked: root.groupCtrlBarClicked(text, role, ascending)
        onEntered: root.groupCtrlBarEntered(text, role)
        onExited: root.groupCtrlBarExited(text, role)
    }

    KvScrollArea2 {
        id: scroll
        y: ctrlBar.height
        width: root.width
        height: root.height - ctrlBar.height
        horizontalBarPolicy: ScrollBarType.disabled

        Column {
            width: root.width - 11
            spacing: root.emptySpaceBetweenGroups
            Repeater {
                id: groups
                model: root.groupModel
                Column {
                    id: groupColumn
                    readonly property int groupIdx: index
                    readonly property var members: model.childModelRole
                    width: parent.width
                    Text {
                        id: title
                        objectName: "groupTitle_" + groupColumn.groupIdx
                        text: root.hdlrGroupTitleDisplayFunc(model.nameRole)
                        color: "#ffffff"
                        height: root.colItemHeight
                        verticalAlignment: Text.AlignVCenter
                        font.family: root.titleFontFamily
                        font.pixelSize: 14
                        textFormat: Text.PlainText
                        MouseArea {
                            anchors.fill: parent
                            hoverEnabled: true
                            onEntered: root.groupTitleEntered(title.text, mapToItem(root, mouseX, mouseY))
                            onExited: root.groupTitleExited(title.text)
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 4
                        Repeater {
                            model: groupColumn.members
                            Rectangle {
                                id: tile
                                objectName: "tile_" + groupColumn.groupIdx + "_" + index
                                readonly property var record: root._record(groupColumn.members, index)
                                readonly property bool selected: root._selection && root.isSelected(groupColumn.groupIdx, index)
                                enabled: root.enableFunc(record, root.enableRoleName)
                                width: 120
                                height: root.colItemHeight
                                radius: 2
                                color: "#3a3e42"
                                opacity: enabled ? 1 : 0.3
                                Text {
                                    anchors.centerIn: parent
                                    width: parent.width - 10
                                    elide: Text.ElideRight
                                    horizontalAlignment: Text.AlignHCenter
                                    text: root._tileText(tile.record)
                                    color: "#ffffff"
                                    font.family: root.itemFontFamily
                                    font.pixelSize: 12
                                    textFormat: Text.PlainText
                                }
                                Rectangle {
                                    objectName: "tileCover"
                                    anchors.fill: parent
                                    radius: parent.radius
                                    color: "#663498db"
                                    border.color: "#3498db"
                                    visible: tile.selected
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    acceptedButtons: Qt.AllButtons
                                    onEntered: root.itemEntered(index, tile.record, mapToItem(root, mouseX, mouseY))
                                    onExited: root.itemExited(index, tile.record)
                                    onPressed: root.itemPressed(index, tile.record, mapToItem(root, mouse.x, mouse.y),
                                                                mouse.button, groupColumn.groupIdx, index, mouse)
                                    onReleased: root.itemReleased(index, tile.record, mapToItem(root, mouse.x, mouse.y))
                                    onClicked: root.itemClicked(index, tile.record, mouse, mapToItem(root, mouse.x, mouse.y),
                                                                groupColumn.groupIdx, index)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
