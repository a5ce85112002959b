import QtQuick 2.15
import "../../Button"
import "DisplayModes.js" as DisplayModes

// The cell's display-mode button of a dewarping camera; a hidden button is never left checked.
RoundCornerButton {
    id: root
    objectName: kind + "Button"

    property string kind: "fisheye"
    property bool buttonOnTheLeftSideControlList: false
    readonly property var look: DisplayModes.button(kind)

    checkable: true
    radius: 10
    roundCornerOrientation: buttonOnTheLeftSideControlList ? orientation.bottomLeft : orientation.none
    buttonColor: "#99000000"
    disabledColor: "#99000000"
    iconSource: checked ? look.checkedIcon : look.icon
    tooltip.text: kind === "multisensor" ? qsTr("Multi-Sensor display mode") : qsTr("Fisheye display mode")
    onVisibleChanged: if (!visible) checked = false
}
