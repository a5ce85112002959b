pragma Singleton
import QtQuick 2.15

// The status both search plug-ins report for a search key.
QtObject {
    readonly property int initial: 0
    readonly property int searching: 1
    readonly property int done: 2
    readonly property int cancel: 3
}
