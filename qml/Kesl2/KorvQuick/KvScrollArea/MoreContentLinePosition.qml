pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int bottom: 0
    readonly property int top: 1
}
