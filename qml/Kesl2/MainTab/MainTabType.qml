pragma Singleton
import QtQuick 2.15

// The kinds of tab views; tab kinds travel between the views only as these values.
QtObject {
    readonly property int none: -1
    readonly property int live: 0
    readonly property int playback: 1
    readonly property int setting: 2
    readonly property int emap: 3
    readonly property int alarm: 4
    readonly property int dataIntegrator: 5
    readonly property int logSearch: 6
    readonly property int alarmSearch: 7
    readonly property int dashboard: 8
    readonly property int eventSearch: 9
    readonly property int smartSearch: 10
    readonly property int launcher: 11
}
