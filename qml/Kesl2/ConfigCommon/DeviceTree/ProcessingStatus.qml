pragma Singleton
import QtQuick 2.15

// What a settings page is doing to one node of its device tree (role processingStatusRole).
QtObject {
    readonly property int noStatus: 0
    readonly property int loading: 1
    readonly property int success: 2
    readonly property int failed: 3
}
