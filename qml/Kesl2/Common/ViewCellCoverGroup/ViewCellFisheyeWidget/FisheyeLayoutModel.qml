import QtQuick 2.15
import "FisheyeData.js" as FisheyeData

// The pop-up's groups of display modes, each a name and the list of its modes' names; a wall lens
// leaves out the modes it cannot show.
ListModel {
    id: root

    property int mountType: FisheyeData.mountType.ceiling

    function rebuild() {
        clear()
        var modes = FisheyeData.modesFor(mountType)
        FisheyeData.groups.forEach(function (g) {
            var children = g.modes.filter(function (m) { return modes.indexOf(m) >= 0 })
            append({ nameRole: g.name, childModelRole: children.map(function (m) { return { name: m } }) })
        })
    }

    onMountTypeChanged: rebuild()
    Component.onCompleted: rebuild()
}
