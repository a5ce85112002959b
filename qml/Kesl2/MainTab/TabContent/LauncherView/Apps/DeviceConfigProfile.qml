import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Device config" application.
QtObject {
    readonly property int category: LauncherType.category.settings
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Settings")
    readonly property int type: LauncherType.settings.deviceConfig
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Device config")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Add, delete, modify device.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_device_config.svg"
    readonly property bool hasPermmsion: UserPermission.hasDeviceSettings
    readonly property var tab: ({
        type: MainTabType.setting,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/ConfigurationView/ConfigurationView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_device_config.svg",
        tipName: "Settings",
        configCategoryType: SettingType.category.device,
        configFolderName: "SiteManagement"
    })
}
