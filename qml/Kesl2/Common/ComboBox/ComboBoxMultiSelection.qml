import QtQuick 2.15
import "../../fonts"
import KExtension.Preferences 1.0
import "../../KorvQuick/KvComboBox"

// The product's multi-selection combo box; `boundary` is the item its open list must stay inside.
// Each opening measures the room below and above the box in the boundary as it is then: the list
// opens below when its rows fit there, else on the roomier side, with as many rows as that side
// holds (at most the box's own showMaxItemCount).
KvComboBoxMultiSelection {
    id: root

    property var boundary: parent

    textFont: RobotoRegular.name
    radius: (Preferences.settings.style && Preferences.settings.style.common
             && Preferences.settings.style.common.radius !== undefined) ? Preferences.settings.style.common.radius : 3

    function fitIntoBoundary() {
        if (!boundary || typeof boundary.mapFromItem !== "function")
            return
        var wanted = fit.wantedRows > 0 ? fit.wantedRows : showMaxItemCount
        var top = boundary.mapFromItem(root, 0, 0).y
        var below = boundary.height - top - root.height
        var above = top
        var spare = 2 * listTopBtmSpace
        var need = Math.min(shownRowCount, wanted) * dropList.itemHeight + spare
        var up = need > below && above > below
        var room = up ? above : below
        var rows = Math.floor((room - spare) / dropList.itemHeight)
        showMaxItemCount = Math.max(1, Math.min(wanted, rows))
        upsideDown = up
    }

    Component.onCompleted: fit.wantedRows = showMaxItemCount
    onOpenedChanged: {
        if (!opened)
            return
        fitIntoBoundary()
        _prepareOpen()
    }

    QtObject {
        id: fit
        property int wantedRows: 0
    }
}
