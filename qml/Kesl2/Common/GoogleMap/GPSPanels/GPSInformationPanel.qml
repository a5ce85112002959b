import QtQuick 2.15

// The focused receiver's details: name, position, speed, time and signal, or a message.
RecordingPanel {
    property bool opened: false
    property string message: ""
    function open() { opened = true; record("open", arguments) }
    function close() { opened = false; record("close", arguments) }
    function update(markerKey, gpsName, gpsInfo, status) { message = ""; record("update", arguments) }
    function showMessage(text) { message = text; record("showMessage", arguments) }
}
