pragma Singleton
import QtQuick 2.15

// How good a receiver's fix is.
QtObject {
    readonly property int none: 0
    readonly property int invalid: 1
    readonly property int weak: 2
    readonly property int normal: 3
    readonly property int strong: 4

    // A live fix's status text: "V" reports no valid fix, an empty or missing one no fix at all.
    function fromFixStatus(status) {
        if (status === undefined || status === null || String(status) === "")
            return none
        return String(status) === "V" ? invalid : strong
    }
}
