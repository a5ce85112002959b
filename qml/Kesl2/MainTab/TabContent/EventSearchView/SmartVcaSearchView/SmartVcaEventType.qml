pragma Singleton
import QtQuick 2.15

// The analytics events a smart analytics search looks for: the plug-in's id and its label.
QtObject {
    readonly property var list: [
        { id: "LineDetection", name: qsTr("Line crossing detection") },
        { id: "FieldDetection", name: qsTr("Intrusion detection") },
        { id: "Loitering", name: qsTr("Loitering detection") },
        { id: "FaceDetection", name: qsTr("Face detection") },
        { id: "MissingObject", name: qsTr("Missing object detection") },
        { id: "AbandonObject", name: qsTr("Unattended object detection") },
        { id: "CrowdDetection", name: qsTr("Crowd detection") }
    ]
}
