pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int live: 0
    readonly property int playback: 1
}
