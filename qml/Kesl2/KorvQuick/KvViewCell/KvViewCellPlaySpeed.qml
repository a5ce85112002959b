pragma Singleton
import QtQuick 2.15

// Play speed codes of a video tile: one step per doubling, 0 is normal speed.
QtObject {
    readonly property int playSpeed_1_64x: -6
    readonly property int playSpeed_1_32x: -5
    readonly property int playSpeed_1_16x: -4
    readonly property int playSpeed_1_8x: -3
    readonly property int playSpeed_1_4x: -2
    readonly property int playSpeed_1_2x: -1
    readonly property int playSpeed_1x: 0
    readonly property int playSpeed_2x: 1
    readonly property int playSpeed_4x: 2
    readonly property int playSpeed_8x: 3
    readonly property int playSpeed_16x: 4
    readonly property int playSpeed_32x: 5
    readonly property int playSpeed_64x: 6
}
