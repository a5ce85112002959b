import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "User" application.
QtObject {
    readonly property int category: LauncherType.category.settings
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Settings")
    readonly property int type: LauncherType.settings.userConfig
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "User")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Add, delete, modify user accounts, and set user authorities.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_user_config.svg"
    readonly property bool hasPermmsion: UserPermission.hasUserSettings
    readonly property var tab: ({
        type: MainTabType.setting,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/ConfigurationView/ConfigurationView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_user_config.svg",
        tipName: "Settings",
        configCategoryType: SettingType.category.user,
        configFolderName: "UserManagement"
    })
}
