import QtQuick 2.15
import "../KorvQuick/KvScrollArea"

// The scroll area of the settings pages: an 11-pixel vertical bar with black arrow buttons, the
// line that says more lies below, no horizontal bar. A click on the page takes the focus from the
// input boxes, which then apply what was typed.
KvScrollArea {
    id: root

    barWidth: 11
    horizontalBarPolicy: ScrollBarType.disabled
    showMoreContentLine: true
    upwardBtn.iconSource: "../img/btn_global_upward_black.svg"
    downwardBtn.iconSource: "../img/btn_global_downward_black.svg"

    onClicked: root.forceActiveFocus()
}
