pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int box: 1
    readonly property int bullet: 2
    readonly property int miniBox: 3
    readonly property int ptz_speedDome: 4
    readonly property int cube: 5
    readonly property int mobileDome: 6
    readonly property int fisheye: 7
    readonly property int fixedDome: 8
    readonly property int videoServer: 9
    readonly property int externalDevice: 10
    readonly property int multiAngle: 11
}
