import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The EventSearch feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.eventSearch,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.eventSearch === true,
        group: GroupType.applications,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.eventSearch) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_event_search.svg",
        text: qsTr("Event search"),
        objectName: "Event search",
        show: true
    })
    readonly property var tab: ({
        type: MainTabType.eventSearch,
        unique: true,
        source: "qrc:/Kesl2/MainTab/TabContent/EventSearchView/EventSearchView.qml",
        iconSource: "qrc:/Kesl2/img/icon_drag_event_search.svg",
        tipName: QT_TRANSLATE_NOOP("VariableTrans", "Event search")
    })
}
