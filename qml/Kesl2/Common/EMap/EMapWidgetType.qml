pragma Singleton
import QtQuick 2.15

// What an item of a map stands for, as the e-map plug-in names it.
QtObject {
    readonly property string device: "deviceType"
    readonly property string map: "mapType"
    readonly property string gps: "gpsType"
    readonly property string ioDevice: "ioDeviceType"
}
