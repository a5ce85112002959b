import QtQuick 2.15
import "../Button"

// One area up in a map browser.
IconTextButton {
    width: 30
    height: 30
    iconWidth: 24
    iconHeight: 24
    buttonColor: "transparent"
    iconSource: hovered ? "../../img/btn_emap_back_hover.svg" : "../../img/btn_emap_back.svg"
    tooltip.text: qsTr("Back")
}
