import QtQuick 2.15

// The place search over the map.
RecordingPanel {
    property bool opened: false
    function open() { opened = true; record("open", arguments) }
    function close() { opened = false; record("close", arguments) }
}
