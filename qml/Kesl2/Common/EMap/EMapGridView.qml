import QtQuick 2.15
import QtQuick.Window 2.15
import QtQml.Models 2.15
import "../../KorvQuick/KvScrollArea"
import "."

// The map browser (the e-map tab's start page): the trail of opened areas with a back button over
// a grid of map thumbnails and areas, six to a row. A single click selects one cell at a time; a
// double click opens an area or reports a map (`mapClicked`). With `editable` the names can be
// changed in place (not those of persistent maps).
//
//   EMapGridView { anchors.fill: parent; editable: true; onMapClicked: tab.openMap(mapId) }
Item {
    id: root

    readonly property int modelCount: delegateModel.count
    // Room left beside the six columns: a fifth of the screen, at least 80 pixels.
    property real contentXOffset: Math.max(Screen.width * 0.2, 80)
    property real contentWidth: width - contentXOffset
    readonly property real cellWidth: contentWidth / 6
    readonly property real cellHeight: cellWidth * 3 / 4
    property bool editable: false
    readonly property bool isModelEmpty: vm.isModelEmpty
    property alias model: vm.model
    property alias selectionModel: selection
    property alias breadcrumbs: crumbs

    signal mapClicked(string mapName, string mapId, int subType)

    function clearSelectionMaps() { selection.clear() }
    function _toggle(row) {
        var index = delegateModel.modelIndex(row)
        if (selection.isSelected(index))
            selection.clear()
        else
            selection.select(index, ItemSelectionModel.ClearAndSelect)
    }
    function _show(index) {
        selection.clear()
        // Cells made anew: after the tree changed under the shown area, the old ones may be of rows
        // that went.
        cells.model = null
        delegateModel.rootIndex = index
        cells.model = delegateModel
    }

    EMapGridViewViewModel {
        id: vm
        view: root
        onShowArea: root._show(index)
    }

    ItemSelectionModel {
        id: selection
        model: vm.model
    }

    MapDelegateModel {
        id: delegateModel
        model: vm.model
        isEditable: root.editable
        itemWidth: root.cellWidth
        itemHeight: root.cellHeight
        selectionModel: selection
        onMapClicked: root.mapClicked(mapName, mapId, subType)
        onMapSingleClicked: root._toggle(index)
        onAreaClicked: root._toggle(index)
        onAreaDoubleClicked: {
            var opened = delegateModel.modelIndex(index)
            selection.clear()
            crumbs.addBreadcrumb({ mapid: mapId, name: mapName })
            delegateModel.rootIndex = opened
        }
    }

    Row {
        id: bar
        x: root.contentXOffset / 2
        height: 40
        spacing: 8
        EMapBackButton {
            objectName: "emapBackButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: crumbs.count > 1
            onClicked: crumbs.clickLastCrumb()
        }
        Breadcrumbs {
            id: crumbs
            objectName: "emapBreadcrumbs"
            anchors.verticalCenter: parent.verticalCenter
            onCrumbClicked: vm.showById(mapId)
        }
    }

    KvScrollArea {
        id: scroll
        objectName: "emapGridScroll"
        y: bar.height
        width: root.width
        height: root.height - bar.height
        horizontalBarPolicy: ScrollBarType.disabled
        Flow {
            id: grid
            objectName: "emapGrid"
            x: root.contentXOffset / 2
            width: root.cellWidth * 6 + 1
            Repeater {
                id: cells
                objectName: "emapGridRepeater"
                model: delegateModel
            }
        }
    }
}
