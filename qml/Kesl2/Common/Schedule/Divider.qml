import QtQuick 2.15
import "../Divider"

// The line between a schedule panel's grid and its buttons.
HorizontalDivider {
    objectName: "schedulePanelDivider"
}
