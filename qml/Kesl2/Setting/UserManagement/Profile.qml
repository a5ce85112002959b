import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Add & Delete" of the User category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.site === true
    readonly property int type: SettingType.category.user
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "User")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_user.svg"
    readonly property var management: ({
        type: SettingType.none,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/UserManagement/UserManagement.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_usermanagement.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Add & Delete"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "User management"),
        folderName: "UserManagement"
    })
}
