pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property string korvane: "KORVANE"
    readonly property string onvif: "ONVIF"
    readonly property string rtsp: "RTSP"
    readonly property string honeyWell: "HONEYWELL"
}
