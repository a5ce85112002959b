pragma Singleton
import QtQuick 2.15

// The node types of the GPS tree: stations and the GPS receivers under them.
QtObject {
    readonly property int station: 0
    readonly property int gps: 1
}
