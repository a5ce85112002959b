pragma Singleton
import QtQuick 2.15

// The launcher's categories and each application's number within its category (the order shown).
QtObject {
    readonly property QtObject category: QtObject {
        readonly property int operation: 0
        readonly property int search: 1
        readonly property int settings: 2
        readonly property int sysConfig: 3
    }
    readonly property QtObject operation: QtObject {
        readonly property int live: 0
        readonly property int playback: 1
        readonly property int event: 2
        readonly property int log: 3
    }
    readonly property QtObject search: QtObject {
        readonly property int event: 0
        readonly property int smart: 1
        readonly property int emap: 2
    }
    readonly property QtObject settings: QtObject {
        readonly property int device: 0
        readonly property int deviceConfig: 1
        readonly property int eventConfig: 2
        readonly property int emapConfig: 3
        readonly property int tourConfig: 4
        readonly property int userConfig: 5
    }
    readonly property QtObject system: QtObject {
        readonly property int smtp: 0
        readonly property int preferences: 1
    }
}
