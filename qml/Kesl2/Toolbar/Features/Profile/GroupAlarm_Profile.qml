import QtQuick 2.15
import KExtension.Preferences 1.0
import ".."
import "Component"

// The toolbar's alarm group: a button that opens the list of its buttons.
Item {
    visible: false
    readonly property var group: ({
        type: GroupType.alarm,
        button: groupButton,
        equipped: !!Preferences.settings.toolbar && Preferences.settings.toolbar.gruopAlarm === true
    })
    GroupButton {
        id: groupButton
        objectName: "toolbarGroup_alarm"
        groupType: GroupType.alarm
        tipText: qsTr("Alarm")
        iconSource: "qrc:/Kesl2/img/icon_toolbar_group_alarm.svg"
    }
}
