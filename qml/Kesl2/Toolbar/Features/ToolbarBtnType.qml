pragma Singleton
import QtQuick 2.15

// The toolbar's buttons; buttons are listed in this order.
QtObject {
    readonly property int dashboard: 0
    readonly property int emap: 1
    readonly property int dataIntegrator: 2
    readonly property int vca: 3
    readonly property int alarmSearch: 4
    readonly property int alarmTab: 5
    readonly property int setting: 6
    readonly property int logSearch: 7
    readonly property int fullScreen: 8
    readonly property int help: 9
    readonly property int about: 10
    readonly property int logout: 11
    readonly property int eventSearch: 12
}
