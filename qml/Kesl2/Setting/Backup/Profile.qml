import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Backup" of the Recording category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.backup === true
    readonly property int type: SettingType.category.recording
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Recording")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_recording.svg"
    readonly property var management: ({
        type: SettingType.recording.backup,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/Backup/Backup.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_backup.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Backup"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "Recording management"),
        folderName: "Backup"
    })
}
