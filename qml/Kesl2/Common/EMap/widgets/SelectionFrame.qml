import QtQuick 2.15
import ".."

// The frame round a selected map item; the item makes it when first selected.
Rectangle {
    objectName: "selectionFrame"
    width: parent.width + 4
    height: parent.height + 4
    x: -2
    y: -2
    visible: parent.selected
    color: "transparent"
    border.color: EMapStyle.globalColor
    border.width: 2
    radius: 3
}
