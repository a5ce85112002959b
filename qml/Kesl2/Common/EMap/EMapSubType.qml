pragma Singleton
import QtQuick 2.15

// What a map row shows (mapSubTypeRole): nothing (an area), a picture, or the online map.
QtObject {
    readonly property int none: 0
    readonly property int normal: 1
    readonly property int googlemap: 2
}
