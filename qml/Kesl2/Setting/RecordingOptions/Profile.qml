import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Recording options" of the Recording category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.recordingOptions === true
    readonly property int type: SettingType.category.recording
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Recording")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_recording.svg"
    readonly property var management: ({
        type: SettingType.recording.recGroup,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/RecordingOptions/RecordingOptions.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_recordingoptions.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Recording options"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "Recording management"),
        folderName: "RecordingOptions"
    })
}
