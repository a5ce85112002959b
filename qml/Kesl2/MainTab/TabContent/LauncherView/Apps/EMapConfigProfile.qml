import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "E-Map config" application.
QtObject {
    readonly property int category: LauncherType.category.settings
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Settings")
    readonly property int type: LauncherType.settings.emapConfig
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "E-Map config")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Add, modify, delete the map, as well as set camera position.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_emap_config.svg"
    readonly property bool hasPermmsion: UserPermission.hasEMapSettings
    readonly property var tab: ({
        type: MainTabType.setting,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/ConfigurationView/ConfigurationView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_emap_config.svg",
        tipName: "Settings",
        configCategoryType: SettingType.category.emap,
        configFolderName: "EMap"
    })
}
