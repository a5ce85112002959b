import QtQuick 2.15
import "../../../fonts"

// The dimmed, outlined white text of a cover.
Text {
    color: "#ffffff"
    opacity: 0.5
    style: Text.Outline
    font.family: RobotoRegular.name
}
