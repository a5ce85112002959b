pragma Singleton
import QtQuick 2.15

// An alarm's processing status as the alarm-search plug-in takes it (a text of its number), and
// the status of a row's English status text.
//   AlarmProcessingStatus.fromText("False alarm")   // "2"
QtObject {
    readonly property string newAlarm: "0"
    readonly property string inProgress: "1"
    readonly property string falseAlarm: "2"
    readonly property string close: "3"
    // the plug-in's status texts, in the order of the ids
    readonly property var texts: ["New", "In progress", "False alarm", "Close"]

    // "" for a text that is no status
    function fromText(text) {
        var i = texts.indexOf(String(text))
        return i < 0 ? "" : String(i)
    }
}
