import QtQuick 2.15
import "../../../../Common/ComboBox"
import "."

// The processing status an alarm is to take; its ids are those of AlarmProcessingStatus.
//   StatusComboBox { status: vm.alarmProcessingStatus; onChosen: vm.alarmProcessingStatus = status }
ComboBox {
    id: root

    property string status: AlarmProcessingStatus.newAlarm

    signal chosen(string status)

    function show(s) {
        if (selectedIds.length !== 1 || selectedIds[0] !== s)
            dropList.setSelectIDList([s])
    }

    height: 32
    dropList.model: ListModel {
        ListElement { idRole: "0"; nameRole: QT_TRANSLATE_NOOP("VariableTrans", "New") }
        ListElement { idRole: "1"; nameRole: QT_TRANSLATE_NOOP("VariableTrans", "In progress") }
        ListElement { idRole: "2"; nameRole: QT_TRANSLATE_NOOP("VariableTrans", "False alarm") }
        ListElement { idRole: "3"; nameRole: QT_TRANSLATE_NOOP("VariableTrans", "Close") }
    }
    function composeText() {
        return selectedIds.length > 0 ? qsTranslate("VariableTrans", AlarmProcessingStatus.texts[Number(selectedIds[0])]) : ""
    }
    onStatusChanged: show(status)
    onSelectedIdsChanged: {
        refreshText()
        if (selectedIds.length === 1 && selectedIds[0] !== status)
            chosen(selectedIds[0])
    }
    Component.onCompleted: {
        dropList.canEmpty = false
        show(status)
    }
}
