pragma Singleton
import QtQuick 2.15

// The kinds of rows of the e-map plug-in's tree (mapTypeRole).
QtObject {
    readonly property int map: 0
    readonly property int area: 1
    readonly property int others: 2
}
