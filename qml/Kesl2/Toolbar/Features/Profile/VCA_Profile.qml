import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"
import "Component"

// The VCA feature: what it adds to the toolbar and the tab kinds.
Item {
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.vca,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.vca === true,
        group: GroupType.applications,
        subGroup: GroupType.subGroup._0,
        action: function (toolbar) { reportProgram.start() },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_vca.svg",
        text: qsTr("VCA Report"),
        objectName: "VCA Report",
        show: true
    })
    ReportProgramStarter { id: reportProgram }
}
