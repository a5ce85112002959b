import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "DI/DO devices" of the Device category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.io === true
    readonly property int type: SettingType.category.device
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Device")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_device.svg"
    readonly property var management: ({
        type: SettingType.device.iobox,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/IOManagement/IOManagement.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_iomanagement.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "DI/DO devices"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "Device management"),
        folderName: "IOManagement"
    })
}
