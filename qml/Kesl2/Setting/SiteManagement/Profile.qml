import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Sites" of the Device category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.site === true
    readonly property int type: SettingType.category.device
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Device")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_device.svg"
    readonly property var management: ({
        type: SettingType.device.site,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/SiteManagement/SiteManagement.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_sitemanagement.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Sites"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "Device management"),
        folderName: "SiteManagement"
    })
}
