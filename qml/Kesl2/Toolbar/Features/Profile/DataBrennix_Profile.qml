import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The DataBrennix feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.dataIntegrator,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.dataBrennix === true,
        group: GroupType.applications,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.dataIntegrator) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_data_brennix.svg",
        text: qsTr("Data brennix"),
        objectName: "Data brennix",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.dataIntegrator,
        unique: false,
        source: "qrc:/Kesl2/MainTab/TabContent/DataIntegratorView/DataIntegratorView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_data_brennix.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Data brennix")
    })
}
