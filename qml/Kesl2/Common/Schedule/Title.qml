import QtQuick 2.15
import "../../fonts"

// The heading of a schedule panel.
Text {
    objectName: "schedulePanelTitle"
    color: "#ffffff"
    font.family: RobotoMedium.name
    font.pixelSize: 16
    elide: Text.ElideRight
}
