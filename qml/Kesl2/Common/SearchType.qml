pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int camera: 1
    readonly property int matrix: 2
    readonly property int dvr: 4
    readonly property int nvr: 8
    readonly property int st: 16
    readonly property int korvCamera: 32
    readonly property int all: 63
}
