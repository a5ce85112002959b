import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "Component"

// The toolbar's settings group: a button that opens the list of its buttons.
Item {
    visible: false
    readonly property var group: ({
        type: GroupType.settings,
        button: groupButton,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.gruopSettings === true
    })
    GroupButton {
        id: groupButton
        objectName: "toolbarGroup_settings"
        groupType: GroupType.settings
        tipText: qsTr("Settings")
        iconSource: "qrc:/Kesl2/img/icon_toolbar_group_settings.svg"
    }
}
