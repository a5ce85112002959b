import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "../../../MainTab"

// The About feature: what it adds to the toolbar and the tab kinds.
Item {
    id: about
    visible: false
    readonly property var toolbar: ({
        type: ToolbarBtnType.about,
        appType: ApplicationType.kesl2,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.about === true,
        group: GroupType.settings,
        subGroup: GroupType.subGroup._1,
        action: function (toolbar) { about.openPanel() },
        iconSource: "qrc:/Kesl2/img/icon_toolbar_about.svg",
        text: qsTr("About"),
        objectName: "About",
        show: true
    })
    // The panel, made the first time it opens: the toolbar mines every profile while the main panel
    // starts, and the panel's document with its controls and dialog modules is most of that work.
    readonly property alias panel: d.panel

    function openPanel() {
        if (!d.panel) {
            var component = Qt.createComponent(Qt.resolvedUrl("Component/AboutPanel.qml"))
            d.panel = component.status === Component.Ready ? component.createObject(about) : null
            if (!d.panel) {
                console.log("create about panel fail:", component.errorString())
                return
            }
        }
        d.panel.open()
    }

    QtObject {
        id: d
        property var panel: null
    }
}
