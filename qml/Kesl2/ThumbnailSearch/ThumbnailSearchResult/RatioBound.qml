import QtQuick 2.15
import "../ThumbnailSearch.js" as Search

// A box of the given width-over-height ratio, as large as fits in the parent less `inset` on each
// side, centred in it; its children are drawn inside the box.
Item {
    id: root

    property real ratio: 16 / 9
    property real inset: 2
    readonly property var box: Search.fitRatio(parent ? parent.width - 2 * inset : 0,
                                               parent ? parent.height - 2 * inset : 0, ratio)

    width: box.width
    height: box.height
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
}
