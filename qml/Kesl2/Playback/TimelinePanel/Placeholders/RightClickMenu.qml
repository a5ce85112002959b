import QtQuick 2.15
import "../../../js/Logger.js" as Logger
import "Record.js" as Record

// Stands in for the timeline's right-click menu until it is built: it logs where it was asked to
// open and the event type list it was given, and keeps whether it is open.
Item {
    id: root

    readonly property bool opened: core.opened

    signal openExportDateTimeSetting()
    signal eventTypeListChanged(var eventTypeList)

    function openOn(parentPanel, pos) {
        Record.call(Logger, "right-click menu", "openOn", [pos ? { x: pos.x, y: pos.y } : null])
        core.opened = true
    }
    function close() { Record.call(Logger, "right-click menu", "close", arguments); core.opened = false }
    function setEventTypeList(list) { Record.call(Logger, "right-click menu", "setEventTypeList", arguments) }

    QtObject {
        id: core
        property bool opened: false
    }
}
