import QtQuick 2.15
import "../../../../Common/ComboBox"

// The field a criterion row looks at: the data source's field names, ids "0", "1", … in the order
// they were given, the first chosen.
//   FieldComboBox { id: box }   box.appendFields(["camera", "plate"]); box.getSelectedField() // "camera"
ComboBox {
    id: root
    objectName: "fieldComboBox"

    readonly property string selectedId: selectedIds.length > 0 ? String(selectedIds[0]) : ""

    function appendFields(names) {
        var list = names ? Array.prototype.slice.call(names) : []
        list.forEach(function (name) {
            var n = String(name)
            for (var i = 0; i < fields.count; ++i) {
                if (fields.get(i).nameRole === n)
                    return
            }
            fields.append({ idRole: String(fields.count), nameRole: n })
        })
        if (fields.count > 0)
            dropList.setSelectIDList(["0"])
        refreshText()
    }
    function clearFields() {
        dropList.setSelectIDList([])
        fields.clear()
        refreshText()
    }
    function getSelectedField() {
        var i = selectedId === "" ? -1 : Number(selectedId)
        return i >= 0 && i < fields.count ? fields.get(i).nameRole : ""
    }
    // chooses a field by name (false when it is not listed)
    function selectField(name) {
        for (var i = 0; i < fields.count; ++i) {
            if (fields.get(i).nameRole === String(name)) {
                dropList.setSelectIDList([String(i)])
                return true
            }
        }
        return false
    }

    dropList.model: fields
    ListModel { id: fields }
    Component.onCompleted: dropList.canEmpty = false
    onOpenedChanged: if (opened) upsideDown = listPassesBottomOf(host)
}
