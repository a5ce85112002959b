import QtQuick 2.15
import "../../../../../Common/Button"

// The bell cell of a live alarm row: the stop-sound button while the alarm sounds. The list keeps
// made rows a little past its edges; a bell there is hidden, so that it neither shakes nor spins its
// ring where nobody sees it (each shaking bell keeps the window drawing every frame).
//   TableViewColumn { role: "soundingRole"; delegate: AlarmSoundDelegate { viewModel: vm; table: tableView } }
Item {
    id: root

    property var viewModel: null
    property var table: null
    readonly property int row: styleData.row
    // the list under the table's header (rows of rowHeight from 0, the header laid over them)
    readonly property var list: table ? table.flickableItem : null
    readonly property bool onScreen: {
        if (!list || !table.rowHeight)
            return true
        var top = list.contentY + (list.headerItem ? list.headerItem.height : 0)
        return (row + 1) * table.rowHeight > top && row * table.rowHeight < list.contentY + list.height
    }

    readonly property bool shows: onScreen && !!viewModel && viewModel.showSoundingIcon && !!styleData.value

    objectName: "alarmSoundCell_" + row
    // A click hides the bell by hand until its alarm stops sounding; the cell may be handed another
    // row meanwhile (the table reuses its rows), or its alarm may sound again: either way the bell
    // follows its row again.
    function followRow() { bell.visible = Qt.binding(function () { return root.shows }) }
    onRowChanged: followRow()
    onShowsChanged: followRow()

    StopAlarmSoundButton {
        id: bell
        objectName: "alarmRowBell"
        anchors.centerIn: parent
        width: 24
        height: 24
        visible: root.shows
        deferAction: function () { root.viewModel.stopAlarmSound(root.row) }
    }
}
