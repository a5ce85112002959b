pragma Singleton
import QtQuick 2.15

// The colours the receivers take in turn (without "#": they also name the marker pictures).
QtObject {
    readonly property var colorList: ["541a86", "192fff", "009fa8", "cc9666", "a40182", "ff79a2", "0068b7",
                                      "ac6a00", "8b9bce", "056621", "14a73b", "a30018"]
    // a fix without a valid signal
    readonly property string invalidColor: "#616161"
    // no fix, or the signal was lost
    readonly property string noSignalColor: "#999999"
}
