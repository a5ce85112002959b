pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int forward: 1
    readonly property int backward: -1
}
