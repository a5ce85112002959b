pragma Singleton
import QtQuick 2.15

// The toolbar's button groups (placed in this order) and the sub-groups inside a group's list.
QtObject {
    readonly property int applications: 0
    readonly property int alarm: 1
    readonly property int settings: 2
    readonly property QtObject subGroup: QtObject {
        readonly property int _0: 0
        readonly property int _1: 1
        readonly property int _2: 2
    }
}
