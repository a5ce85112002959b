import QtQuick 2.15
import "../InputBox"
import "MapTree.js" as MapTree
import "."

// The name under a cell of the map browser: editable where the grid is and the map is not
// persistent. Leaving the box with another text renames the area or map within its own area; a
// text that would name another place is refused and the old name shows again.
InputBox {
    id: box

    property var cell: null
    readonly property bool editable: cell !== null && cell.editable && !cell.persistent

    objectName: "mapNameBox"
    height: 26
    color: editable && inputBoxTxtInfo.activeFocus ? "#ffffff" : "transparent"
    border.width: editable && (inputBoxTxtInfo.activeFocus || isHovered) ? 1 : 0
    textColor: inputBoxTxtInfo.activeFocus ? "#101010" : (cell && cell.selected ? "#ffffff" : "#c5cace")
    inputBoxTxtInfo.readOnly: !editable
    inputBoxTxtInfo.horizontalAlignment: TextInput.AlignHCenter
    // every character a name may hold: the refusal below says which names are kept out
    regExp: /.*/
    enabled: editable

    function restore() { text = cell ? cell.mapName : "" }
    function commit() {
        if (!cell || !editable || text === cell.mapName)
            return
        var newId = MapTree.renamedId(cell.mapId, text)
        var sent = newId !== "" && (cell.isArea ? EMapPluginInterface.renameArea(cell.mapId, newId)
                                                : EMapPluginInterface.renameMap(cell.mapId, newId))
        if (!sent)
            restore()
    }

    Connections {
        target: box.inputBoxTxtInfo
        function onEditingFinished() { box.commit() }
    }
    onCellChanged: restore()
    Connections {
        target: box.cell
        function onMapNameChanged() { box.restore() }
    }
}
