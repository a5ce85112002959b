import QtQuick 2.15
import "../../../../Common/ComboBox"
import "../../../../fonts"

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

    Text {
        objectName: "fieldLabel"
        text: root.fieldText
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
    ComboBox {
        id: box
        objectName: "fieldBox"
        width: root.width
        height: 32
        host: root.host
        dropList.model: entries
        onOpenedChanged: {
            if (!opened || !root.host)
                return
            var bottom = box.mapToItem(root.host, 0, box.height).y
            var rows = Math.min(entries.count, box.showMaxItemCount)
            box.upsideDown = bottom + rows * box.height > root.host.height
        }
        Component.onCompleted: dropList.canEmpty = false
    }
    ListModel { id: entries }
}
