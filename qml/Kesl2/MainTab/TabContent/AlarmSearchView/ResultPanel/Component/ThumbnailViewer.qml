import QtQuick 2.15
import "."

// The alarms as a grid of 16:9 cells, at least four across: a quarter of the width when the area is
// wider than 16:9, else a quarter of the height's 16:9 width.
//   ThumbnailViewer { viewModel: vm; model: vm.alarmModel; onCellClicked: ... }
GridView {
    id: grid
    objectName: "alarmResultGrid"

    property var viewModel: null
    property var selectedRows: []
    // changes whenever the highlight or the bells may have changed
    property int revision: 0
    readonly property int columns: Math.max(1, Math.floor(width / Math.max(1, cellWidth) + 1e-6))

    signal cellClicked(var mouse, int row)
    signal cellDoubleClicked(int row)

    clip: true
    cellWidth: width / 16 < height / 9 ? width / 4 : height / 4 / (9 / 16)
    cellHeight: cellWidth * 9 / 16
    currentIndex: -1
    delegate: ThumbnailViewDelegate {
        objectName: "alarmCell_" + index
        width: grid.cellWidth
        height: grid.cellHeight
        viewModel: grid.viewModel
        rowIndex: index
        alarmId: model.alarmIDRole === undefined ? "" : String(model.alarmIDRole)
        relayPath: model.stationRole === undefined ? "" : String(model.stationRole)
        rawXml: model.alarmRawXMLRole
        selected: grid.selectedRows.indexOf(index) >= 0
        highlighted: grid.revision >= 0 && !!grid.viewModel && grid.viewModel.showHighlight(index)
        sounding: grid.revision >= 0 && !!grid.viewModel && !!model.soundingRole && grid.viewModel.showSoundingIcon
        onClicked: grid.cellClicked(mouse, index)
        onDoubleClicked: grid.cellDoubleClicked(index)
    }
}
