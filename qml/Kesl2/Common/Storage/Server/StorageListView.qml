import QtQuick 2.15
import "../../../KorvQuick/KvScrollArea"

// The server's volumes to choose from; showing the list clears its current row.
KvScrollArea {
    id: root

    property var volumeModel: null
    property int currentIndex: -1
    readonly property alias count: rows.count

    signal rowChosen(int index)

    function rowAt(index) { return rows.itemAt(index) }

    color: "#25292c"
    scrollbarVerticalOverContent: true
    onVisibleChanged: if (visible) currentIndex = -1

    Column {
        width: root.width
        Repeater {
            id: rows
            model: root.volumeModel
            StorageDelegateItem {
                objectName: "storageRow" + index
                width: root.width
                name: model.rootPathRole !== undefined ? String(model.rootPathRole) : ""
                current: root.currentIndex === index
                onClicked: {
                    root.currentIndex = index
                    root.rowChosen(index)
                }
            }
        }
    }
}
