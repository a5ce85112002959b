import QtQuick 2.15
import "../../../../KorvQuick/KvDrawPolygon"
import "../../../../KorvQuick/KvRightClickMenu"
import "ActiveCells.js" as ActiveCells

// The region a smart search looks in: one polygon drawn over the video, also sent as a grid of
// numCellCols x numCellRows cells (getActiveCells). A right click offers "Clear".
KvDrawPolygon {
    id: root

    readonly property int numCellCols: 64
    readonly property int numCellRows: 64
    readonly property int numCells: numCellCols * numCellRows
    property int activeCellCheckStepSize: 5

    maxPolygonNum: 1
    state: "showPolygons"

    // An unfinished polygon is dropped first: it is not part of the region.
    function getActiveCells() {
        clearIncompletePolygon()
        return ActiveCells.scan(ActiveCells.polygonsOf(getPolygonPointList()), width, height,
                                numCellCols, numCellRows, activeCellCheckStepSize)
    }

    // Opens the menu at (x, y), pushed back inside the canvas where it would overflow.
    function openMenu(x, y) {
        menu.x = Math.max(0, x + menu.width > width ? width - menu.width : x)
        menu.y = Math.max(0, y + menu.height > height ? height - menu.height : y)
        menu.visible = true
    }

    onClicked: {
        if (mouse.button === Qt.RightButton)
            openMenu(mouse.x, mouse.y)
        else
            menu.visible = false
    }

    KvRightClickMenu {
        id: menu
        objectName: "regionMenu"
        visible: false
        z: 20
        minWidth: 120
        menuModel: [
            OptionElement { text: qsTr("Clear") }
        ]
        onOptionSelected: {
            visible = false
            root.clearAll()
            root.polygonNumberChanged(0)
        }
        onExited: visible = false
    }
}
