import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Add & Delete" of the Alarm category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.alarm === true
    readonly property int type: SettingType.category.alarm
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Alarm")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_alarm.svg"
    readonly property var management: ({
        type: SettingType.none,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/AlarmManagement/AlarmManagement.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_alarmmanagement.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Add & Delete"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "Alarm management"),
        folderName: "AlarmManagement"
    })
}
