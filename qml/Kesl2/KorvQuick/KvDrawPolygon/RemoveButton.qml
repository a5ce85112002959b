import QtQuick 2.15
import "../KvButton/KvIconTextButton"

// The small round button that deletes the hovered polygon. display(uid) shows it for a polygon at
// once; display("") hides it after `hideInterval`, unless the pointer comes onto it meanwhile.
KvIconTextButton {
    id: root

    property string uid: ""
    property int hideInterval: 1000

    signal removeRequested(string uid)

    width: 20
    height: 20
    radius: width / 2
    visible: false
    iconWidth: 20
    iconHeight: 20
    iconSource: hovered ? "./img/btn_notification_close_hover.png" : "./img/btn_notification_close.png"

    function display(newUid) {
        if (newUid !== "") {
            hideTimer.stop()
            uid = newUid
            visible = true
        } else if (visible && !hovered) {
            hideTimer.start()
        }
    }

    function hide() {
        hideTimer.stop()
        visible = false
        uid = ""
    }

    onHoveredChanged: {
        if (hovered)
            hideTimer.stop()
        else if (visible)
            hideTimer.restart()
    }
    onClicked: {
        var target = uid
        hide()
        if (target !== "")
            removeRequested(target)
    }

    Timer {
        id: hideTimer
        interval: root.hideInterval
        onTriggered: root.hide()
    }
}
