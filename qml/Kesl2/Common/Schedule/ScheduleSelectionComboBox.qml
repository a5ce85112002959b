import QtQuick 2.15
import "../../fonts"
import "."

// The schedule chooser of a settings page: a box with the chosen schedule's name, its list (the
// add row, editable templates, fixed schedules; rows {idRole, typeRole, name}, typeRole a
// ScheduleCategory) and, when the chosen row is editable, an edit button beside it. Picking the add
// row asks for a new schedule and keeps the choice; picking a schedule reports it. The list opens
// upwards when it would reach into the `bottomHeightOfBoundary` pixels at the bottom of `host`.
//
//   box.setCurrentSchedule("night")    // what the page has stored
//   onChangeSchedule: ...              // the user picked another one
Item {
    id: root

    property var scheduleModel: []
    property Item host: parent
    property real bottomHeightOfBoundary: 0
    property int showMaxItemCount: 6
    property real itemHeight: 30
    readonly property string selectedScheduleId: core.selectedId
    readonly property bool opened: list.visible
    readonly property bool opensUpwards: core.upwards

    signal addSchedule()
    signal editSchedule(string scheduleId)
    signal changeSchedule(string scheduleId)

    // The stored schedule: chosen, and what restoreToCurrentSchedule() goes back to.
    function setCurrentSchedule(id) {
        core.currentId = String(id)
        core.selectedId = String(id)
    }
    function restoreToCurrentSchedule() { core.selectedId = core.currentId }
    function selectSchedule(id) { core.selectedId = String(id) }
    function getSelectedScheduleName() {
        var row = core.rowOf(core.selectedId)
        return row ? String(row.name) : ""
    }
    function openDropDownList() {
        var below = root.mapToItem(root.host, 0, root.height)
        core.upwards = root.host !== null
                       && below.y + list.height > root.host.height - root.bottomHeightOfBoundary
        var p = root.mapToItem(root.host, 0, core.upwards ? -list.height : root.height)
        list.parent = root.host
        list.x = p.x
        list.y = p.y
        list.visible = true
    }
    function closeDropDownList() {
        list.visible = false
        list.parent = root
    }
    // Acts on a row as a click would.
    function clickRow(index) {
        var row = core.rows()[index]
        if (!row)
            return
        closeDropDownList()
        if (row.typeRole === ScheduleCategory.add) {
            addSchedule()
            return
        }
        var id = String(row.idRole)
        if (id === core.selectedId)
            return
        core.selectedId = id
        changeSchedule(id)
    }

    width: 240
    height: 30

    QtObject {
        id: core
        property string currentId: ""
        property string selectedId: ""
        property bool upwards: false
        function rows() {
            var m = root.scheduleModel
            if (!m)
                return []
            if (Array.isArray(m))
                return m
            var out = []
            for (var i = 0; i < m.count; ++i)
                out.push(m.get(i))
            return out
        }
        function rowOf(id) {
            var all = rows()
            for (var i = 0; i < all.length; ++i)
                if (String(all[i].idRole) === id)
                    return all[i]
            return null
        }
        // read again when the rows are replaced
        readonly property var selectedRow: root.scheduleModel !== undefined ? rowOf(selectedId) : null
    }

    Rectangle {
        id: box
        objectName: "scheduleComboBox"
        width: root.width - (editButton.visible ? editButton.width + 6 : 0)
        height: root.height
        radius: 3
        color: root.opened ? "#ffffff" : "#d4d4d4"
        Text {
            objectName: "scheduleComboText"
            x: 10
            width: parent.width - 36
            anchors.verticalCenter: parent.verticalCenter
            text: core.selectedRow ? String(core.selectedRow.name) : ""
            elide: Text.ElideRight
            color: "#1b1b1b"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Text {
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: root.opened ? "\u25b4" : "\u25be"
            color: "#616161"
            font.pixelSize: 12
        }
        MouseArea {
            anchors.fill: parent
            onClicked: root.opened ? root.closeDropDownList() : root.openDropDownList()
        }
    }
    Rectangle {
        id: editButton
        objectName: "scheduleEditButton"
        anchors.right: parent.right
        width: root.height
        height: root.height
        radius: 3
        color: editArea.containsMouse ? "#4d5357" : "#3c4146"
        visible: core.selectedRow !== null && core.selectedRow.typeRole === ScheduleCategory.editable
        Text {
            anchors.centerIn: parent
            text: "\u270e"
            color: "#ffffff"
            font.pixelSize: 15
        }
        MouseArea {
            id: editArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.editSchedule(core.selectedId)
        }
    }
    Rectangle {
        id: list
        objectName: "scheduleComboList"
        visible: false
        z: 1000
        width: box.width
        height: Math.min(view.count, root.showMaxItemCount) * root.itemHeight + 2
        color: "#ffffff"
        border.color: "#c5cace"
        ListView {
            id: view
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            model: root.scheduleModel
            delegate: Rectangle {
                readonly property var row: Array.isArray(root.scheduleModel) ? modelData : model
                objectName: "scheduleComboRow" + index
                width: view.width
                height: root.itemHeight
                color: rowArea.containsMouse ? "#e8f3fb" : "transparent"
                Text {
                    x: 10
                    width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.typeRole === ScheduleCategory.add ? "+ " + row.name : row.name
                    elide: Text.ElideRight
                    color: String(row.idRole) === core.selectedId ? "#1c8cd4" : "#1b1b1b"
                    font.family: RobotoRegular.name
                    font.pixelSize: 14
                }
                MouseArea {
                    id: rowArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.clickRow(index)
                }
            }
        }
    }
}
