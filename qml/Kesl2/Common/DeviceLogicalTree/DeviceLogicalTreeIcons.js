// The logical tree's camera icons: for each camera type, [light connected, light disconnected,
// dark connected, dark disconnected]. Names are written out whole so the resource build finds them.
.pragma library

var cameraIcons = {
    1: ["../../img/icon_global_camera.svg",
        "../../img/icon_global_camera_Disconnected.svg",
        "../../img/icon_settings_camera.svg",
        "../../img/icon_global_camera_Disconnected_dark.svg"],
    2: ["../../img/icon_global_camera_Bullets.svg",
        "../../img/icon_global_camera_Bullets_Disconnected.svg",
        "../../img/icon_global_camera_Bullets_dark.svg",
        "../../img/icon_global_camera_Bullets_Disconnected_dark.svg"],
    3: ["../../img/icon_global_camera_MiniBox.svg",
        "../../img/icon_global_camera_MiniBox_Disconnected.svg",
        "../../img/icon_global_camera_MiniBox_dark.svg",
        "../../img/icon_global_camera_MiniBox_Disconnected_dark.svg"],
    4: ["../../img/icon_global_camera_PTZ.svg",
        "../../img/icon_global_camera_PTZ_Disconnected.svg",
        "../../img/icon_global_camera_PTZ_dark.svg",
        "../../img/icon_global_camera_PTZ_Disconnected_dark.svg"],
    5: ["../../img/icon_global_camera_Cube.svg",
        "../../img/icon_global_camera_Cube_Disconnected.svg",
        "../../img/icon_global_camera_Cube_dark.svg",
        "../../img/icon_global_camera_Cube_Disconnected_dark.svg"],
    6: ["../../img/icon_global_camera_MobileDome.svg",
        "../../img/icon_global_camera_MobileDome_Disconnected.svg",
        "../../img/icon_global_camera_MobileDome_dark.svg",
        "../../img/icon_global_camera_MobileDome_Disconnected_dark.svg"],
    7: ["../../img/icon_global_camera_PanoramicFishEye.svg",
        "../../img/icon_global_camera_PanoramicFishEye_Disconnected.svg",
        "../../img/icon_global_camera_PanoramicFishEye_dark.svg",
        "../../img/icon_global_camera_PanoramicFishEye_Disconnected_dark.svg"],
    8: ["../../img/icon_global_camera_FixedDome.svg",
        "../../img/icon_global_camera_FixedDome_Disconnected.svg",
        "../../img/icon_global_camera_FixedDome_dark.svg",
        "../../img/icon_global_camera_FixedDome_Disconnected_dark.svg"],
    9: ["../../img/icon_global_camera_VideoServer_or_NVR.svg",
        "../../img/icon_global_camera_VideoServer_or_NVR_Disconnected.svg",
        "../../img/icon_global_camera_VideoServer_or_NVR_dark.svg",
        "../../img/icon_global_camera_VideoServer_or_NVR_Disconnected_dark.svg"],
    11: ["../../img/icon_global_camera_ma.svg",
        "../../img/icon_global_camera_ma_Disconnected.svg",
        "../../img/icon_global_camera_ma_dark.svg",
        "../../img/icon_global_camera_ma_Disconnected_dark.svg"]
}
var externalDeviceIcon = "../../img/icon_settings_ioBox_white.svg"
var otherIcon = "../../img/icon_global_camera_Disconnected_dark.svg"
var folderIcon = "../../img/btn_global_folder_settings.svg"
// the camera type of an external device (CameraTypeEnum.externalDevice)
var externalDeviceType = 10

function cameraIcon(camType, connected, dark) {
    if (camType === externalDeviceType)
        return externalDeviceIcon
    var set = cameraIcons[camType]
    if (!set)
        return otherIcon
    return set[(dark ? 2 : 0) + (connected ? 0 : 1)]
}
