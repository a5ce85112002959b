import QtQuick 2.15
import "../../Common"

// A device's brand: a mark for ONVIF and RTSP devices, nothing for the maker's own.
Item {
    readonly property int brand: styleData.value === undefined || styleData.value === null ? -1 : Number(styleData.value)
    Image {
        objectName: "brandIcon"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 20
        sourceSize: Qt.size(48, 20)
        visible: String(source) !== ""
        source: parent.brand === DeviceBrand.onvif ? "../../img/autosetup/icon_brand_onvif.svg"
                : parent.brand === DeviceBrand.rtsp ? "../../img/autosetup/icon_brand_rtsp.svg" : ""
    }
}
