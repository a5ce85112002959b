pragma Singleton
import QtQuick 2.15

// The events that may trigger an event-recording region: the keys of its trigger map.
QtObject {
    readonly property string motion: "motion"
    readonly property string pir: "pir"
    readonly property string tampering: "tampering"
    readonly property string pptz: "pptz"
    readonly property string lineDetection: "lineDetection"
    readonly property string fieldDetection: "fieldDetection"
    readonly property string loitering: "loitering"
    readonly property string faceDetection: "faceDetection"
    readonly property string missingObjectDetection: "missingObject"
    readonly property string unattendedObjectDetection: "abandonObject"
    readonly property string crowdDetection: "crowdDetection"
    readonly property string di: "di"
}
