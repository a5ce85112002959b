pragma Singleton
import QtQuick 2.15

// How a schedule region records: all the time, or on its trigger events.
QtObject {
    readonly property int continuous: 0
    readonly property int event: 1
}
