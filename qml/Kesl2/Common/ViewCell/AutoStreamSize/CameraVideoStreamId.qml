pragma Singleton
import QtQuick 2.15

// Special stream ids; every other id is a 0-based stream index.
QtObject {
    readonly property int invalid: -1
    readonly property int autoAdjust: 1000
}
