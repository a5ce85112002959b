import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "Component"

// The toolbar's applications group: a button that opens the list of its buttons.
Item {
    visible: false
    readonly property var group: ({
        type: GroupType.applications,
        button: groupButton,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.groupApplication === true
    })
    GroupButton {
        id: groupButton
        objectName: "toolbarGroup_applications"
        groupType: GroupType.applications
        tipText: qsTr("Applications")
        iconSource: "qrc:/Kesl2/img/icon_toolbar_group_applications.svg"
    }
}
