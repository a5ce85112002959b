import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Feedback and bugs" of the System category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.analytics === true
    readonly property int type: SettingType.category.system
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "System")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_system.svg"
    readonly property var management: ({
        type: SettingType.system.analyticReports,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/AnalyticReports/MainPanel.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_analyticreports.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Feedback and bugs"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "System management"),
        folderName: "AnalyticReports"
    })
}
