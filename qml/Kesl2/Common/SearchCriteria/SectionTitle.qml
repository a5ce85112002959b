import QtQuick 2.15
import "../../fonts"

// The title over a group of search criteria ("Select time frame", "Search criteria", …).
Text {
    color: "#ffffff"
    font.family: RobotoRegular.name
    font.pixelSize: 14
}
