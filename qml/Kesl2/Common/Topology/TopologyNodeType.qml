pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int camera: 0
    readonly property int station: 1
    readonly property int removedCamera: 2
    readonly property int folder: 3
    readonly property int group: 4
    readonly property int others: 5
    readonly property int localDBCamera: 6
}
