pragma Singleton
import QtQuick 2.15
import ".."

// The roles of a device or analytics event search's result rows: the tab-wide numbers, so the two
// cannot part.
QtObject {
    readonly property int stationName: ModelRoles.stationName
    readonly property int deviceName: ModelRoles.deviceName
    readonly property int eventType: ModelRoles.eventType
    readonly property int time: ModelRoles.time
    readonly property int description: ModelRoles.description
}
