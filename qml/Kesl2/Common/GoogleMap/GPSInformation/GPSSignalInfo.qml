import QtQuick 2.15
import ".."

// The fix's signal: its picture from none to strong, and the label "GPS".
Row {
    id: root

    property int signalStatus: GPSSignalStatus.none
    readonly property string iconSource: icon.source

    spacing: 4

    function pictureOf(status) {
        switch (status) {
        case GPSSignalStatus.invalid: return "../../../img/settings_map_signal_0.svg"
        case GPSSignalStatus.weak: return "../../../img/settings_map_signal_1.svg"
        case GPSSignalStatus.normal: return "../../../img/settings_map_signal_2.svg"
        case GPSSignalStatus.strong: return "../../../img/settings_map_signal_3.svg"
        default: return "../../../img/settings_map_signal_off.svg"
        }
    }

    Image {
        id: icon
        objectName: "gpsSignalIcon"
        width: 24
        height: 24
        source: root.pictureOf(root.signalStatus)
    }
    GPSInfoText {
        height: 24
        text: qsTr("GPS")
    }
}
