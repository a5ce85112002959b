import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The Logout feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.logout,
        appType: ApplicationType.kesl2 | ApplicationType.matrix,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.logout === true,
        group: GroupType.settings,
        subGroup: GroupType.subGroup._2,
        action: function (toolbar) { if (toolbar && toolbar.logout) toolbar.logout() },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_logout.svg",
        text: qsTr("Log out") + " (" + (typeof framework !== "undefined" && framework ? framework.username : "") + ")",
        objectName: "Log out",
        show: true
    })
}
