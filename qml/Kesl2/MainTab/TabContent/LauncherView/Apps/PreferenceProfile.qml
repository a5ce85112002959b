import QtQuick 2.15
import ".."
import "../../.."
import "../../../../Common/UserPermission"
import "../../../../Setting"

// The launcher's "Preferences" application.
QtObject {
    readonly property int category: LauncherType.category.sysConfig
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "System config")
    readonly property int type: LauncherType.system.preferences
    readonly property string name: QT_TRANSLATE_NOOP("VariableTrans", "Preferences")
    readonly property string description: QT_TRANSLATE_NOOP("VariableTrans", "Set up system perferences.")
    readonly property string iconSource: "qrc:/Kesl2/img/icon_launcher_preferences.svg"
    readonly property bool hasPermmsion: true
    readonly property var tab: ({
        type: MainTabType.setting,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/ConfigurationView/ConfigurationView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_preferences.svg",
        tipName: "Settings",
        configCategoryType: SettingType.category.system,
        configFolderName: "Preferences"
    })
}
