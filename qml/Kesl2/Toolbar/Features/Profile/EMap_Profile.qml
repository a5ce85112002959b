import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The EMap feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.emap,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.emap === true,
        group: GroupType.applications,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.emap) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_emap.svg",
        text: qsTr("E-Map"),
        objectName: "E-Map",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.emap,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/EMapView/EMapView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_emap.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "E-Map")
    })
}
