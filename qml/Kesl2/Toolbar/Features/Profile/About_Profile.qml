import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"
import "Component"

// The About feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.about,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.about === true,
        group: GroupType.settings,
        subGroup: GroupType.subGroup._1,
        action: function (toolbar) { aboutPanel.open() },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_about.svg",
        text: qsTr("About"),
        objectName: "About",
        show: true
    })
    readonly property alias panel: aboutPanel
    AboutPanel { id: aboutPanel }
}
