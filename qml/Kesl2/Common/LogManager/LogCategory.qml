pragma Singleton
import QtQuick 2.15

// The groups of server logs, as bits: a search may name one group or all of them.
QtObject {
    readonly property int operation: 1
    readonly property int event: 2
    readonly property int system: 4
    readonly property int all: 7
}
