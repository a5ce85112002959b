import QtQuick 2.15

// The e-map bound to the focused receiver, beside its marker.
RecordingPanel {
    property string mapId: ""
    property bool shown: false
    function show(relatedMapId, x, y) { mapId = relatedMapId; shown = true; record("show", arguments) }
    function hide() { shown = false; record("hide", arguments) }
    function close() { shown = false; mapId = ""; record("close", arguments) }
}
