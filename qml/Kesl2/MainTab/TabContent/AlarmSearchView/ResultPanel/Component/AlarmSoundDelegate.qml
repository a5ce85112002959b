import QtQuick 2.15
import "../../../../../Common/Button"

// The bell cell of a live alarm row: the stop-sound button while the alarm sounds.
//   TableViewColumn { role: "soundingRole"; delegate: AlarmSoundDelegate { viewModel: vm } }
Item {
    id: root

    property var viewModel: null
    readonly property int row: styleData.row

    objectName: "alarmSoundCell_" + row

    StopAlarmSoundButton {
        objectName: "alarmRowBell"
        anchors.centerIn: parent
        width: 24
        height: 24
        visible: !!root.viewModel && root.viewModel.showSoundingIcon && !!styleData.value
        deferAction: function () { root.viewModel.stopAlarmSound(root.row) }
    }
}
