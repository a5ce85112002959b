import QtQuick 2.15
import "../../../Common/Tooltip"

// The span the timeline shows after a zoom click, pointing down at the clicked button; it goes
// away after a second.
Tooltip {
    id: root

    visible: false
    arrowDirection: direct.up
    autoDisappearInterval: 1000

    // Shows `text` with the arrow on the top centre of `button` (in this tip's parent).
    function showOn(button, text) {
        var p = parent.mapFromItem(button, button.width / 2, 0)
        root.text = text
        arrowX = p.x
        arrowY = p.y
        show()
    }
}
