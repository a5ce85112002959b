pragma Singleton
import QtQuick 2.15

// What the data integration tab shares: a search lists at most maxSearchCount records, pageSize a
// page; the data-integration plug-in (null outside the host).
QtObject {
    readonly property int maxSearchCount: 10000
    readonly property int pageSize: 50
    readonly property var plugin: typeof DataIntegratorPlugin !== "undefined" ? DataIntegratorPlugin : null
}
