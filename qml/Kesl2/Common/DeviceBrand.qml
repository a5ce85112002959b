pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property int korvane: 0
    readonly property int onvif: 1
    readonly property int rtsp: 2
}
