pragma Singleton
import QtQuick 2.15

// What a result table lists; the state panel picks its stand-by picture by it.
QtObject {
    readonly property int dataBrennix: 1
    readonly property int log: 2
    readonly property int alarmSearch: 3
    readonly property int eventSearch: 4
    readonly property int smartVcaEventSearch: 5
    readonly property int trendMicroEventSearch: 6
}
