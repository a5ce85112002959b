import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../Common/Button"
import "../../../../fonts"

// Mutes the selected alarms for a number of minutes (1 to 1440, digits only); Enter applies, Escape,
// cancel or the focus leaving the panel close it without muting. Each opening clears the box and
// focuses it.
Rectangle {
    id: root
    objectName: "alarmMuteSettingPanel"

    signal muteAlarm(int duration)
    signal close()

    function open() {
        input.text = ""
        visible = true
        input.forceActiveFocus()
    }
    // the focus went somewhere outside the panel
    function checkFocus() {
        if (!visible)
            return
        for (var item = root.Window.activeFocusItem; item; item = item.parent) {
            if (item === root)
                return
        }
        close()
    }
    function apply() {
        var t = input.text
        if (!/^[0-9]+$/.test(t))
            return false
        var n = parseInt(t, 10)
        if (n < 1 || n > 1440)
            return false
        muteAlarm(n)
        close()
        return true
    }

    width: 420
    height: 60
    color: "#33393d"
    visible: false

    Row {
        anchors.centerIn: parent
        spacing: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Mute alarm for:")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Rectangle {
            width: 80
            height: 30
            color: "#1a1d1f"
            TextInput {
                id: input
                objectName: "muteMinutesInput"
                anchors.fill: parent
                anchors.margins: 6
                color: "#ffffff"
                validator: RegExpValidator { regExp: /[0-9]{0,4}/ }
                Keys.onReturnPressed: root.apply()
                Keys.onEnterPressed: root.apply()
                Keys.onEscapePressed: root.close()
                onActiveFocusChanged: if (!activeFocus) Qt.callLater(root.checkFocus)
                Text {
                    anchors.fill: parent
                    visible: input.text === ""
                    text: "1~1440"
                    color: "#5c6266"
                }
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("minutes")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        TextButton {
            objectName: "muteApplyButton"
            text: qsTr("Apply")
            onClicked: root.apply()
        }
        TextButton {
            objectName: "muteCancelButton"
            text: qsTr("Cancel")
            onClicked: root.close()
        }
    }
}
