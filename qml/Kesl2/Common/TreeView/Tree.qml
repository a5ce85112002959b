import QtQuick 2.15
import QtQuick.Controls 1.4
import QtQml.Models 2.15
import "../../KorvQuick/KvTreeView"
import "."

// The product's tree over a hierarchical item model: extended selection, no header, no
// horizontal scroll bar, the light style unless another is set.
KvTreeView2 {
    id: root

    horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff
    selectionMode: SelectionMode.ExtendedSelection
    selection: ItemSelectionModel { model: root.model }
    headerVisible: false
    style: TreeStyle {}
    rowDelegate: RowDelegate {}
}
