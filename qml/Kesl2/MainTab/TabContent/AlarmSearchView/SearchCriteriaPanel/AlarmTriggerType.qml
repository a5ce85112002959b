pragma Singleton
import QtQuick 2.15

// What set an alarm off; a search sends the chosen ones as texts ("0", "1", "2").
QtObject {
    readonly property int camera: 0
    readonly property int system: 1
    readonly property int externalDevices: 2
}
