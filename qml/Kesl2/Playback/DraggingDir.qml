pragma Singleton
import QtQuick 2.15

// Which way the user drags the timeline: the indicator time growing (forward) or not (backward).
QtObject {
    readonly property int none: 0
    readonly property int forward: 1
    readonly property int backward: 2
}
