import QtQuick 2.15
import "."

// One row of a MapDelegateModel: loads the area or map component and turns clicks into the
// model's signals. A single click reports the row (selection), a double click opens an area or
// reports a map.
Item {
    id: cell

    property var delegateModel: null
    property int rowIndex: -1
    property string mapId: ""
    property string mapName: ""
    property int mapType: EMapType.map
    property int subType: EMapSubType.normal
    property bool persistent: false
    readonly property bool isArea: mapType === EMapType.area
    readonly property bool editable: delegateModel !== null && delegateModel.isEditable
    readonly property var selectionModel: delegateModel ? delegateModel.selectionModel : null
    readonly property bool selected: {
        if (!selectionModel || !delegateModel)
            return false
        selectionModel.selectedIndexes // re-read on every selection change
        return selectionModel.isSelected(delegateModel.modelIndex(rowIndex))
    }
    readonly property bool cameraMarked: delegateModel !== null && delegateModel.mapIdsCameraFocusOn
                                         && delegateModel.mapIdsCameraFocusOn.indexOf(mapId) >= 0
    readonly property alias content: loader.item

    objectName: "mapCell_" + mapId
    width: delegateModel ? delegateModel.itemWidth : 0
    height: delegateModel ? delegateModel.itemHeight : 0

    MouseArea {
        id: clicks
        objectName: "mapCellArea"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (cell.isArea)
                cell.delegateModel.areaClicked(cell.rowIndex, cell.mapId)
            else
                cell.delegateModel.mapSingleClicked(cell.rowIndex, cell.mapId)
        }
        onDoubleClicked: {
            if (cell.isArea)
                cell.delegateModel.areaDoubleClicked(cell.rowIndex, cell.mapId, cell.mapName)
            else
                cell.delegateModel.mapClicked(cell.mapName, cell.mapId, cell.subType)
        }
    }
    Loader {
        id: loader
        anchors.fill: parent
        source: cell.delegateModel ? Qt.resolvedUrl(cell.isArea ? cell.delegateModel.areaItem : cell.delegateModel.mapItem) : ""
        onLoaded: item.cell = cell
    }
    readonly property bool hovered: clicks.containsMouse
}
