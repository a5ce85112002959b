pragma Singleton
import QtQuick 2.15

// The outcome of a logged operation.
QtObject {
    readonly property int all: 0
    readonly property int success: 1
    readonly property int fail: 2
}
