import QtQuick 2.15

// A warning over the map.
RecordingPanel {
    property string message: ""
    property bool shown: false
    function show(text) { message = text; shown = true; record("show", arguments) }
    function hide() { shown = false; record("hide", arguments) }
}
