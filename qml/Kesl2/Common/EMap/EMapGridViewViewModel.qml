import QtQuick 2.15
import "MapTree.js" as MapTree
import "."

// What the map browser does when the plug-in's tree changes. The first change hands it its own
// sort-filter model; every later one (a map renamed, an area deleted elsewhere) shows the nearest
// area of the open one that still exists: the open id, then its parents, "" (the top) last.
//
//   open "/Campus/North Building", deleted elsewhere -> "/Campus" shown, its crumb clicked
QtObject {
    id: vm

    property var view: null
    property var model: null
    property bool isModelEmpty: true

    signal showArea(var index)

    function treeChanged() {
        if (!model) {
            model = EMapPluginInterface.getSortFilterModel(view)
            isModelEmpty = !model || !model.hasChildren()
            return
        }
        isModelEmpty = !model.hasChildren()
        var id = view.breadcrumbs.currentAreaMapId
        while (id !== "" && id !== "/" && MapTree.indexOf(model, id) === null)
            id = MapTree.parentId(id)
        if (id === view.breadcrumbs.currentAreaMapId)
            showById(id)
        else
            view.breadcrumbs.clickCrumbById(id)
        if (view.breadcrumbs.currentAreaMapId !== id) {
            // the trail did not hold the area: start again from the top
            view.breadcrumbs.clear()
            showById("")
        }
    }
    // Shows an area by id ("" or "/" the top).
    function showById(mapId) {
        var index = mapId === "" || mapId === "/" ? null : MapTree.indexOf(model, mapId)
        showArea(index ? index : model.index(-1, -1))
    }

    property Connections _tree: Connections {
        target: EMapPluginInterface
        function onMapModelChanged() { vm.treeChanged() }
    }
}
