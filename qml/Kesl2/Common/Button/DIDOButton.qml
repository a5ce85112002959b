import QtQuick 2.15
import KExtension.Preferences 1.0
import "."

// The state of a digital input or output: its icon, fill and border by kind and trigger; hidden for
// any other node.
IconTextButton {
    id: root

    property bool isDINode: false
    property bool isDONode: false
    property bool isDigitalTrigger: false
    readonly property color themeColor: (Preferences.settings.style && Preferences.settings.style.common
                                         && Preferences.settings.style.common.globalColor) || "#1c8cd4"

    width: 20
    height: 20
    radius: 10
    borderWidth: 2
    hoveredColor: "transparent"
    pressedColor: "transparent"
    extraWidth: 0
    extraHeight: 0
    visible: isDINode || isDONode
    iconSourceSize: Qt.size(20, 20)
    iconSource: isDONode ? (isDigitalTrigger ? "../../img/icon_DO_on.svg" : "../../img/icon_DO_off.svg")
                         : (isDigitalTrigger ? "../../img/icon_IO_on.svg" : "../../img/icon_IO_off.svg")
    buttonColor: isDONode && isDigitalTrigger ? "#ffffff" : "#d4d4d4"
    borderColor: isDONode && hovered ? themeColor : "transparent"
    tooltip.text: isDigitalTrigger ? qsTr("Trigger") : qsTr("Normal")
}
