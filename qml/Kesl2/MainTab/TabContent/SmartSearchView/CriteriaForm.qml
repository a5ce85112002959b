import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import "../../../Common/DateTimeRangeFilter"
import "../../../Common/Label"
import "../../../js/Common.js" as Common

// What both criteria forms share: the span to search (the last hour unless a span is picked; days
// with recordings of the camera are marked) and the sensitivity. A form adds its own rows below
// (its children go under these); `hasError` is the form's, with the date filter's check included.
Item {
    id: root

    property string nodeId: ""
    property color textColor: "#d0d0d0"
    readonly property bool dateError: !dateFilter.isValid
    property alias dateFilter: dateFilter
    property alias sensitivityBox: sensitivityBox
    default property alias rows: column.data

    implicitHeight: column.implicitHeight
    width: 260

    function getStartTimestamp() { return dateFilter.getStartTimestamp() }
    function getEndTimestamp() { return dateFilter.getEndTimestamp() }
    // The value of the row whose id is selected (ids, not texts, are matched); 0 when none is.
    function getSensitivity() {
        var id = sensitivityBox.selectedIds.length > 0 ? sensitivityBox.selectedIds[0] : undefined
        for (var i = 0; i < sensitivityModel.count; ++i) {
            if (sensitivityModel.get(i).idRole === id)
                return sensitivityModel.get(i).valueRole
        }
        return 0
    }

    ListModel {
        id: sensitivityModel
        ListElement { idRole: "Very high"; nameRole: qsTr("Very high"); valueRole: 0 }
        ListElement { idRole: "High"; nameRole: qsTr("High"); valueRole: 1 }
        ListElement { idRole: "Medium"; nameRole: qsTr("Medium"); valueRole: 2 }
        ListElement { idRole: "Low"; nameRole: qsTr("Low"); valueRole: 3 }
        ListElement { idRole: "Very Low"; nameRole: qsTr("Very low"); valueRole: 4 }
    }

    Column {
        id: column
        width: root.width
        spacing: 8

        Label { text: qsTr("Date and time"); color: root.textColor; width: parent.width }
        SearchDateTimeFilter {
            id: dateFilter
            objectName: "criteriaDateFilter"
            width: parent.width
            height: 30
            millisecondForwardStartTime: 3600000
            buttonText: qsTr("Last hour")
            qryRecInfo: [{ nodeIDs: [root.nodeId], path: Common.getRelayPath(root.nodeId) }]
        }
        Label { text: qsTr("Sensitivity"); color: root.textColor; width: parent.width }
        Controls.ComboBox {
            id: sensitivityBox
            objectName: "sensitivityBox"
            // the ids of the chosen row (one at most)
            readonly property var selectedIds: currentIndex >= 0 && currentIndex < count
                                               ? [sensitivityModel.get(currentIndex).idRole] : []
            // chooses the row of the first id; none when no row has it
            function selectIds(ids) {
                currentIndex = -1
                for (var i = 0; ids && ids.length > 0 && i < sensitivityModel.count; ++i) {
                    if (sensitivityModel.get(i).idRole === ids[0])
                        currentIndex = i
                }
            }
            width: parent.width
            height: 30
            model: sensitivityModel
            textRole: "nameRole"
            currentIndex: 2
        }
    }
}
