import QtQuick 2.15
import "../../../Common/Button"

// Back to the live picture.
IconTextButton {
    width: 30
    height: 30
    extraWidth: 0
    extraHeight: 0
    buttonColor: "transparent"
    activeFocusOnPress: false
    iconSource: "../../../img/btn_timeline_live.svg"
    iconSourceSize: Qt.size(24, 24)
    tooltip.text: qsTr("Live now")
}
