import QtQuick 2.15
import KExtension.Preferences 1.0

// The PTZ panel's control row: stop, the patrol and preset lists, and the settings. The list and
// settings buttons show which pop-up is open.
Item {
    id: root

    property real ctrlScale: 1
    property string openPopup: ""
    readonly property bool hovered: stop.hovered || patrols.hovered || presets.hovered || settings.hovered
    readonly property alias patrolsButton: patrols
    readonly property alias presetsButton: presets
    readonly property alias settingsButton: settings
    readonly property color globalColor: (Preferences.settings.style && Preferences.settings.style.common
                                          && Preferences.settings.style.common.globalColor) || "#1c8cd4"

    signal stopClicked()
    signal togglePopup(string name)

    width: row.width * ctrlScale
    height: row.height * ctrlScale

    Row {
        id: row
        transform: Scale { xScale: root.ctrlScale; yScale: root.ctrlScale }

        PTZControlButton {
            id: stop
            objectName: "ptzStop"
            width: 70
            height: 40
            iconSource: "../../../img/btn_global_stop.svg"
            tooltip.text: qsTr("Stop")
            onClicked: root.stopClicked()
        }
        PTZControlButton {
            id: patrols
            objectName: "ptzPatrols"
            height: 40
            text: qsTr("Patrols")
            textColor: root.openPopup === "patrol" ? root.globalColor : "#ffffff"
            tooltip.text: qsTr("Patrol list")
            onClicked: root.togglePopup("patrol")
        }
        PTZControlButton {
            id: presets
            objectName: "ptzPresets"
            height: 40
            text: qsTr("Presets")
            textColor: root.openPopup === "preset" ? root.globalColor : "#ffffff"
            tooltip.text: qsTr("Preset list")
            onClicked: root.togglePopup("preset")
        }
        PTZControlButton {
            id: settings
            objectName: "ptzSettings"
            width: 40
            height: 40
            // (the open pop-up decides; a click only asks)
            iconSource: root.openPopup === "settings" ? "../../../img/btn_cell_ptz_settings_selected.svg"
                                : "../../../img/btn_cell_ptz_settings.svg"
            tooltip.text: qsTr("PTZ settings")
            onClicked: root.togglePopup("settings")
        }
    }
}
