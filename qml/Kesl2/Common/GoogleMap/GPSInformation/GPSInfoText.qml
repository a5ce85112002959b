import QtQuick 2.15
import "../../../fonts"

// One line of the information panel.
Text {
    color: "#e0e0e0"
    font.family: RobotoRegular.name
    font.pixelSize: 13
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
