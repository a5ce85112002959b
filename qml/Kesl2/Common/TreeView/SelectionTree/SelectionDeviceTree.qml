import QtQuick 2.15
import "../../Topology"
import ".."
import "."

// The device-tree form of the selection tree: rows whose data map says so cannot be checked, and
// tips show after the pointer rests on a row.
SelectionTree {
    id: root

    property int showTipInterval: 1000
    // a key of the row data map: when set, a row can be checked only when the key is absent or true
    property string enableCheckBoxByDataRoleValue: ""

    function _rowEnabled(dataMap) {
        if (enableCheckBoxByDataRoleValue === "" || !dataMap)
            return true
        var v = dataMap[enableCheckBoxByDataRoleValue]
        return v === undefined || v === true
    }

    canSelect: function (index) {
        return _rowEnabled(model.data(index, TopologyTreeRoles.dataRole))
    }

    rowDelegate: RowDelegate { height: 50 }
    itemDelegate: SelectionDeviceItemDelegate { view: root }
}
