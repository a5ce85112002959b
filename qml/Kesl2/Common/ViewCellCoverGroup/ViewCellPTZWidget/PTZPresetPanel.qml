import QtQuick 2.15

// The camera's presets; a click asks to move there.
PTZListPanel {
    objectName: "ptzPresetPanel"
    emptyText: qsTr("No preset")
    signal moveToPreset(string id)
    onChosen: moveToPreset(id)
}
