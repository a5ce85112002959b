import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Import & Setup" of the E-Map category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.emap === true
    readonly property int type: SettingType.category.emap
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "E-Map")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_emap.svg"
    readonly property var management: ({
        type: SettingType.none,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/EMap/EMapSetup.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_emap.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Import & Setup"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "E-Map management"),
        folderName: "EMap"
    })
}
