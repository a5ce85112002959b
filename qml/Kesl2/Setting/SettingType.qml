pragma Singleton
import QtQuick 2.15

// Setting categories and the page types within them (pages sort by these).
QtObject {
    readonly property int none: -1
    readonly property QtObject category: QtObject {
        readonly property int device: 0
        readonly property int recording: 1
        readonly property int alarm: 2
        readonly property int user: 3
        readonly property int system: 4
        readonly property int emap: 5
        readonly property int matrix: 6
    }
    readonly property QtObject device: QtObject {
        readonly property int camera: 0
        readonly property int site: 1
        readonly property int pos: 2
        readonly property int iobox: 3
        readonly property int dataBrennix: 4
        readonly property int externalDevices: 5
    }
    readonly property QtObject system: QtObject {
        readonly property int about: 0
        readonly property int network: 1
        readonly property int preferences: 2
        readonly property int analyticReports: 3
    }
    readonly property QtObject recording: QtObject {
        readonly property int recGroup: 0
        readonly property int backup: 1
        readonly property int failover: 2
        readonly property int localDB: 3
    }
}
