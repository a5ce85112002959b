pragma Singleton
import QtQuick 2.15

// Which client runs, as bits: a profile's button names every client it belongs to.
QtObject {
    readonly property int kesl2: 1
    readonly property int matrix: 2
}
