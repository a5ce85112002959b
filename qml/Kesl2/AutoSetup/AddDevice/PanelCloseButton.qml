import QtQuick 2.15
import "../../Common/Button"

// The cross in the top right corner of the device page's pop-up panels; it takes no focus, so the
// panel keeps it until the click closes it.
IconTextButton {
    objectName: "panelCloseButton"
    anchors.right: parent.right
    anchors.top: parent.top
    anchors.margins: 6
    width: 20
    height: 20
    buttonColor: "transparent"
    activeFocusOnPress: false
    iconSource: "../../img/autosetup/btn_panel_close.svg"
    iconSourceSize: Qt.size(16, 16)
}
