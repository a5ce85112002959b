import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "External devices" of the Device category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.externalDevices === true
    readonly property int type: SettingType.category.device
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Device")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_device.svg"
    readonly property var management: ({
        type: SettingType.device.externalDevices,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/ExternalDevices/ExternalDevices.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_externaldevices.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "External devices"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "Device management"),
        folderName: "ExternalDevices"
    })
}
