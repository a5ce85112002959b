import QtQuick 2.15
import ".."
import "DisplayModes.js" as DisplayModes

// The cell's display-mode button of a dewarping camera; a hidden button is never left checked.
CellRowToggleButton {
    id: root
    objectName: kind + "Button"

    property string kind: "fisheye"
    readonly property var look: DisplayModes.button(kind)

    iconSource: checked ? look.checkedIcon : look.icon
    tooltip.text: kind === "multisensor" ? qsTr("Multi-Sensor display mode") : qsTr("Fisheye display mode")
    // Hidden while the cell is torn down, the button's own scope may be gone already: then nothing
    // is left to uncheck.
    onVisibleChanged: if (!visible && root) root.checked = false
}
