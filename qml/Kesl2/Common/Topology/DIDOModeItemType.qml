pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int digitalInput: 0
    readonly property int digitalOutput: 1
}
