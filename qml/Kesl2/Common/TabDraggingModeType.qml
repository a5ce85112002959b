pragma Singleton
import QtQuick 2.15

QtObject {
    readonly property string startDraggingLiveGoogleMap: "startDraggingLiveGoogleMap"
    readonly property string stopDraggingLiveGoogleMap: "stopDraggingLiveGoogleMap"
    readonly property string startDraggingSettingGoogleMap: "startDraggingSettingGoogleMap"
    readonly property string stopDraggingSettingGoogleMap: "stopDraggingSettingGoogleMap"
}
