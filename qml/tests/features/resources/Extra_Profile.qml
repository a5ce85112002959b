import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// A feature delivered later, in a resource file of its own: it uses the tree's types through the
// same relative imports as the built-in profiles.
Item {
    visible: false
    readonly property var toolbar: ({
        type: 13,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.dashboard === true,
        group: GroupType.applications,
        subGroup: GroupType.subGroup._1,
        action: function (toolbar) { if (toolbar && toolbar.openTabView) toolbar.openTabView(MainTabType.none) },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_dashboard.svg",
        text: "Extra",
        objectName: "Extra",
        show: true
    })
    readonly property var tab: ({ type: 42, source: "qrc:/Extra.qml", iconSource: "", tipName: "Extra" })
}
