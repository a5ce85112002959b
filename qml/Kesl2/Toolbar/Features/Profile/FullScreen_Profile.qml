import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The FullScreen feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.fullScreen,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.fullScreen === true,
        group: GroupType.settings,
        subGroup: GroupType.subGroup._1,
        action: function (toolbar) { if (toolbar && toolbar.toggleFullScreen) toolbar.toggleFullScreen() },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_full_screen.svg",
        text: qsTr("Full screen"),
        objectName: "Full screen",
        show: true
    })
}
