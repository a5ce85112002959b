import QtQuick 2.15

// Rows {idRole, nameRole, ...} for the selection lists of the combo boxes, refilled as a whole.
ListModel {
    function refill(rows) {
        clear()
        for (var i = 0; i < rows.length; ++i)
            append(rows[i])
    }
}
