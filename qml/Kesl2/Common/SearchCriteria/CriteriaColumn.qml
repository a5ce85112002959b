import QtQuick 2.15
import "../../KorvQuick/KvScrollArea"

// The criteria of a search panel one under another, 16 pixels in from either side, scrolling
// upwards when they are taller than the room left to them (never sideways).
//   CriteriaColumn { SectionTitle { text: qsTr("Select time frame") } SearchDateTimeFilter { width: parent.width } }
KvScrollArea {
    id: root

    default property alias criteria: column.data
    readonly property alias column: column

    horizontalBarPolicy: "DISABLED"

    Column {
        id: column
        x: 16
        width: root.width - 32
        spacing: 10
    }
}
