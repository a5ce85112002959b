pragma Singleton
import QtQuick 2.15

// The seven text scales of a cell's widgets, from a cell a seventh of the reference size to one at
// least as large as it.
QtObject {
    readonly property int smallest: 0
    readonly property int small: 1
    readonly property int medium: 2
    readonly property int large: 3
    readonly property int superLarge: 4
    readonly property int extremeLarge: 5
    readonly property int max: 6

    // The size of a table given from `smallest` to `max` at a scale.
    function pick(scale, sizes) {
        return sizes[Math.max(smallest, Math.min(max, scale))]
    }
}
