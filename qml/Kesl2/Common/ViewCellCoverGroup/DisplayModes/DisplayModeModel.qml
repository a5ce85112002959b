import QtQuick 2.15
import "../ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData
import "DisplayModes.js" as DisplayModes

// The pop-up's groups of display modes, each a name and the list of its modes' names; a wall-mounted
// fisheye lens leaves out the modes it cannot show.
ListModel {
    id: root

    property string kind: "fisheye"
    property int mountType: FisheyeData.mountType.ceiling

    function rebuild() {
        clear()
        DisplayModes.groups(kind, mountType).forEach(function (g) {
            append({ nameRole: g.name, childModelRole: g.modes.map(function (m) { return { name: m } }) })
        })
    }

    onMountTypeChanged: rebuild()
    onKindChanged: rebuild()
    Component.onCompleted: rebuild()
}
