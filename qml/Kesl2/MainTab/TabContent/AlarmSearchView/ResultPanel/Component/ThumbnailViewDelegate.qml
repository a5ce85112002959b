import QtQuick 2.15
import "../../../../../Common/Button"
import "../../Component"

// A cell of the alarm grid: the alarm's snapshots (asked when the cell is made), a frame while the
// alarm is selected or highlighted and, in the live list, the stop-sound bell at its top left while
// the alarm sounds.
Item {
    id: cell

    property var viewModel: null
    property int rowIndex: -1
    property string alarmId: ""
    property string relayPath: ""
    property var rawXml: undefined
    property bool selected: false
    property bool highlighted: false
    property bool sounding: false

    signal clicked(var mouse)
    signal doubleClicked()

    Gallery {
        id: gallery
        anchors.fill: parent
        anchors.margins: 5
        viewModel: cell.viewModel
        alarmId: cell.alarmId
        relayPath: cell.relayPath
        Component.onCompleted: if (cell.viewModel) cell.viewModel.retrieveSnapshot(cell.alarmId, cell.rawXml, cell.relayPath)
    }
    Rectangle {
        objectName: "alarmCellFrame"
        anchors.fill: gallery
        color: "transparent"
        border.width: 2
        border.color: cell.selected ? "#2d8ceb" : "#f0c210"
        visible: cell.selected || cell.highlighted
    }
    MouseArea {
        objectName: "alarmCellMouse"
        anchors.fill: gallery
        onClicked: cell.clicked(mouse)
        onDoubleClicked: cell.doubleClicked()
    }
    StopAlarmSoundButton {
        objectName: "alarmCellBell"
        x: 10
        y: 10
        width: 24
        height: 24
        visible: cell.sounding
        deferAction: function () { cell.viewModel.stopAlarmSound(cell.rowIndex) }
    }
}
