import QtQuick 2.15
import "../../../../fonts"

// One line of a detail panel's text: wraps onto a second line at most, then elides.
Text {
    width: parent ? parent.width : 0
    color: "#c5cace"
    font.family: RobotoRegular.name
    font.pixelSize: 14
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
}
