import QtQuick 2.15
import "../../Tooltip"

// A tip of a map item, made when first shown: its arrow at the middle of the item's top edge, or
// of its bottom edge when `below`.
Tooltip {
    property bool below: false
    visible: false
    arrowX: parent.width / 2
    arrowY: below ? parent.height : 0
    arrowDirection: below ? direct.down : direct.up
}
