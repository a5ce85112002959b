import QtQuick 2.15
import "../../../../Common/ComboBox"
import "../../../../Common/SearchCriteria"

// A labelled drop-down of one search field: appendFields([{id, name}]) fills it with the names
// translated and chooses the first. It opens upwards when its list would pass the bottom of `host`.
//   FieldComboBox { fieldText: qsTr("Status"); host: panel }   // selectionId "0", titleText "All"
Column {
    id: root

    property string fieldText: ""
    property var host: root
    readonly property string selectionId: box.selectedIds.length > 0 ? String(box.selectedIds[0]) : ""
    readonly property string titleText: box.txtInfo.text
    readonly property real dropDownPanelHeight: box.dropDownPanel.height
    readonly property alias upsideDown: box.upsideDown
    readonly property alias opened: box.opened
    readonly property alias comboBox: box

    function appendFields(fields) {
        entries.clear()
        for (var i = 0; i < fields.length; ++i)
            entries.append({ idRole: String(fields[i].id), nameRole: qsTranslate("VariableTrans", fields[i].name) })
        box.dropList.setSelectIDList(entries.count > 0 ? [entries.get(0).idRole] : [])
        box.refreshText()
    }

    spacing: 6

    SectionTitle {
        objectName: "fieldLabel"
        text: root.fieldText
    }
    ComboBox {
        id: box
        objectName: "fieldBox"
        width: root.width
        height: 32
        host: root.host
        dropList.model: entries
        onOpenedChanged: if (opened) upsideDown = listPassesBottomOf(root.host)
        Component.onCompleted: dropList.canEmpty = false
    }
    ListModel { id: entries }
}
