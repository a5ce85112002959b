pragma Singleton
import QtQuick 2.15

// The brand keys of device lists and of the brand filter.
QtObject {
    readonly property string korvane: "krvn"
    readonly property string onvif: "onvif"
    readonly property string rtsp: "rtsp"
}
