pragma Singleton
import QtQuick 2.15

// The sections of the live side of the tab's side panel.
QtObject {
    readonly property int deviceGroup: 0
    readonly property int viewManagement: 1
    readonly property int ioDevGroup: 2
    readonly property int eMapManagement: 3
}
