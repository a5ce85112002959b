import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."

// The settings page "Matrix management" of the Matrix category; the page itself is the settings bundle's.
QtObject {
    readonly property bool equipped: !!Preferences.settings.configuration
                                     && Preferences.settings.configuration.matrix === true
    readonly property int type: SettingType.category.matrix
    readonly property string categoryName: QT_TRANSLATE_NOOP("VariableTrans", "Matrix")
    readonly property string categoryIcon: "qrc:/Kesl2/img/icon_setting_category_matrix.svg"
    readonly property var management: ({
        type: SettingType.none,
        panelSrc: Qt.resolvedUrl("../../../QMLPlugins/Senvarro/QML/MatrixManagement/MatrixManagement.qml"),
        icon: "qrc:/Kesl2/img/icon_setting_matrixmanagement.svg",
        name: QT_TRANSLATE_NOOP("VariableTrans", "Matrix management"),
        title: QT_TRANSLATE_NOOP("VariableTrans", "Matrix management"),
        folderName: "MatrixManagement"
    })
}
