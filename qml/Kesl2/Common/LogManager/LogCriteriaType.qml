pragma Singleton
import QtQuick 2.15

// What a log search criterion's tags are matched against.
QtObject {
    readonly property int user: 1
    readonly property int description: 2
}
