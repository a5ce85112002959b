import QtQuick 2.15
import "."

// What the map browser's delete toolbar does with the grid's selection: persistent maps are never
// deleted, so they are left out of the ids (a selection of nothing else deletes nothing), and the
// question names a map or a folder by the first selected row.
QtObject {
    id: vm

    property var grid: null
    readonly property var selectedIndexes: grid && grid.selectionModel ? grid.selectionModel.selectedIndexes : []
    readonly property var ids: {
        var out = []
        var model = grid ? grid.model : null
        for (var i = 0; model && i < selectedIndexes.length; ++i) {
            if (model.data(selectedIndexes[i], EMapModelItemRoles.persistentRole) !== true)
                out.push(String(model.data(selectedIndexes[i], EMapModelItemRoles.mapIDRole)))
        }
        return out
    }
    readonly property bool deleteBtnEnabled: ids.length > 0
    readonly property string question: selectedIndexes.length > 0 && grid.model
                                       && grid.model.data(selectedIndexes[0], EMapModelItemRoles.mapTypeRole) === EMapType.map
                                       ? qsTr("Delete selected map?") : qsTr("Delete selected folder?")

    function deleteSelected() {
        return vm.ids.length > 0 && EMapPluginInterface.deleteMap(vm.ids)
    }
}
