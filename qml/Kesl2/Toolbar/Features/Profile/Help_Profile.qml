import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The Help feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.help,
        appType: ApplicationType.kesl2 | ApplicationType.matrix,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.help === true,
        group: GroupType.settings,
        subGroup: GroupType.subGroup._1,
        action: function (toolbar) { if (toolbar && toolbar.openUserManual) toolbar.openUserManual() },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_help.svg",
        text: qsTr("Help"),
        objectName: "Help",
        show: true
    })
}
