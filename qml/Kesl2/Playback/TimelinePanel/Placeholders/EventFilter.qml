import QtQuick 2.15
import "../../../js/Logger.js" as Logger
import "Record.js" as Record

// Stands in for the timeline's event filter button until it is built: it keeps the event type list
// the panel hands around and logs every call it gets.
Item {
    id: root

    property var types: ["none"]

    signal eventTypeListChanged(var eventTypeList)

    implicitWidth: 30
    implicitHeight: 30

    function getEventTypeList() { return types.slice() }
    function setEventTypeList(list) {
        Record.call(Logger, "event filter", "setEventTypeList", arguments)
        types = Array.isArray(list) ? list.slice() : ["none"]
    }
}
