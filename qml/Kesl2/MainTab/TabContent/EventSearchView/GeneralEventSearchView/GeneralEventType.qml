pragma Singleton
import QtQuick 2.15

// The device events a general event search looks for: the plug-in's id and its label.
QtObject {
    readonly property var list: [
        { id: "MO", name: qsTr("Motion detection") },
        { id: "DI", name: qsTr("Camera DI") },
        { id: "PIR", name: qsTr("PIR (Passive infrared)") },
        { id: "Tampering", name: qsTr("Tampering detection") },
        { id: "Temperature", name: qsTr("Temperature") },
        { id: "VSig", name: qsTr("Video Server") },
        { id: "IR", name: qsTr("IR (infrared)") },
        { id: "PPTZTrigger", name: qsTr("PPTZ") },
        { id: "SmartSD", name: qsTr("Smart SD card") },
        { id: "AudioDetection", name: qsTr("Audio detection") },
        { id: "ShockDetection", name: qsTr("Shock detection") }
    ]
}
