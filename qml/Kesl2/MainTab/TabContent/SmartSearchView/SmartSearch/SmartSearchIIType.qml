pragma Singleton
import QtQuick 2.15

// The kinds of smart search II (people only, or any activity).
QtObject {
    readonly property int normal: 0
    readonly property int human: 1
}
