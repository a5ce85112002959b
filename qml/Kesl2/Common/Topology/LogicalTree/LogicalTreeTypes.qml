pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int folder: 0
    readonly property int camera: 1
    readonly property int digitalInput: 2
    readonly property int digitalOutput: 3
}
