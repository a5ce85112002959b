import QtQuick 2.15
import "../../../../Common/Button"
import "../../../../fonts"
import ".."
import "../Component"
import "."

// The alarms of the tab, until the result table and thumbnail grid come: one row an alarm (name,
// status, time) in list mode, its snapshots in thumbnail mode, a frame on the selected ones, the
// "New" ones in yellow in the live list and, there, the bell of a sounding alarm. A click selects
// (Ctrl and Shift in the grid), a double click opens the detail panel.
Item {
    id: root
    objectName: "alarmResultPanel"

    property var viewModel: null
    readonly property var alarmModel: viewModel ? viewModel.alarmModel : null
    property int currentRow: -1
    property var selectedRows: []
    // the grid's last clicked cell (for Shift)
    property int previousIndex: -1
    readonly property alias listView: list
    readonly property alias gridView: grid

    function resetSelection(rows) { selectedRows = rows ? Array.prototype.slice.call(rows) : [] }
    function cellText(row, role) {
        var v = viewModel ? viewModel.getAlarmDataByRow(row, role) : undefined
        return v === undefined || v === null ? "" : String(v)
    }
    function clickRow(row) {
        currentRow = row
        previousIndex = row
        viewModel.changeSelection([row])
        resetSelection([row])
        viewModel.tableViewSelectionChanged(row)
        forceActiveFocus()
    }

    ListView {
        id: list
        objectName: "alarmResultList"
        anchors.fill: parent
        visible: !root.viewModel || root.viewModel.isListMode
        clip: true
        model: root.alarmModel
        delegate: Rectangle {
            id: rowItem
            objectName: "alarmRow_" + index
            readonly property bool selected: root.selectedRows.indexOf(index) >= 0
            width: list.width
            height: 40
            color: selected ? "#2d5c88" : (index % 2 ? "#1b1e20" : "#202427")
            StopAlarmSoundButton {
                objectName: "alarmRowBell"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                visible: !!root.viewModel && root.viewModel.showSoundingIcon && !!model.soundingRole
                deferAction: function () { root.viewModel.stopAlarmSound(index) }
            }
            readonly property var texts: [model.nameRole, model.sourceRole, model.timeRole, model.statusRole]
            readonly property bool highlighted: !!root.viewModel && root.viewModel.isLive
                                                && String(model.statusRole) === qsTr("New")
            Row {
                x: 45
                anchors.verticalCenter: parent.verticalCenter
                spacing: 20
                Repeater {
                    model: rowItem.texts
                    Text {
                        width: 180
                        elide: Text.ElideRight
                        text: modelData === undefined || modelData === null ? "" : String(modelData)
                        color: rowItem.highlighted ? "#f0c210" : "#ffffff"
                        font.family: RobotoRegular.name
                        font.pixelSize: 14
                    }
                }
            }
            readonly property int rowIndex: index
            MouseArea {
                anchors.fill: parent
                anchors.leftMargin: 40
                onClicked: root.clickRow(rowItem.rowIndex)
                onDoubleClicked: root.viewModel.openDetailPanel(rowItem.rowIndex)
            }
        }
    }

    GridView {
        id: grid
        objectName: "alarmResultGrid"
        anchors.fill: parent
        visible: !!root.viewModel && root.viewModel.isThumbnailMode
        clip: true
        model: visible ? root.alarmModel : null
        cellWidth: width / 4 < height / 9 * 16 / 4 ? width / 4 : height / 4 / (9 / 16)
        cellHeight: cellWidth * 9 / 16
        delegate: Item {
            id: cell
            objectName: "alarmCell_" + index
            readonly property int rowIndex: index
            readonly property bool selected: root.selectedRows.indexOf(index) >= 0
            width: grid.cellWidth
            height: grid.cellHeight
            Gallery {
                id: gallery
                anchors.fill: parent
                anchors.margins: 5
                viewModel: root.viewModel
                alarmId: model.alarmIDRole === undefined ? "" : String(model.alarmIDRole)
                relayPath: model.stationRole === undefined ? "" : String(model.stationRole)
                Component.onCompleted: if (root.viewModel)
                    root.viewModel.retrieveSnapshot(alarmId, model.alarmRawXMLRole, relayPath)
            }
            Rectangle {
                anchors.fill: gallery
                color: "transparent"
                border.width: 2
                border.color: cell.selected ? "#2d8ceb" : "#f0c210"
                visible: cell.selected || (!!root.viewModel && root.viewModel.showHighlight(cell.rowIndex))
            }
            MouseArea {
                objectName: "alarmCellMouse"
                anchors.fill: gallery
                onClicked: {
                    root.currentRow = cell.rowIndex
                    root.viewModel.clickOnThumbnailView(mouse, cell.rowIndex, root.previousIndex)
                    root.previousIndex = cell.rowIndex
                    root.forceActiveFocus()
                }
                onDoubleClicked: root.viewModel.openDetailPanel(cell.rowIndex)
            }
            StopAlarmSoundButton {
                objectName: "alarmCellBell"
                x: 10
                y: 10
                width: 24
                height: 24
                visible: !!root.viewModel && root.viewModel.showSoundingIconForThumbnailView(cell.rowIndex)
                deferAction: function () { root.viewModel.stopAlarmSound(cell.rowIndex) }
            }
        }
    }

    Connections {
        target: root.viewModel
        ignoreUnknownSignals: true
        function onResetSelection(rows) { root.resetSelection(rows) }
        function onTableViewSelectionChanged(row) { root.currentRow = row }
    }
}
