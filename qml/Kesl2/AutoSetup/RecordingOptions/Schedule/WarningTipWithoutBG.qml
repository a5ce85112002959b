import QtQuick 2.15
import "../../../Common/Schedule" as Schedule

// The schedule panels' warning mark and text, gone by itself `hideDelay` ms after it shows.
Schedule.WarningTipWithoutBG {
    id: root

    property int hideDelay: 6000

    objectName: "recordingWarningTip"
    onVisibleChanged: visible ? hideTimer.restart() : hideTimer.stop()

    Timer {
        id: hideTimer
        interval: root.hideDelay
        onTriggered: root.visible = false
    }
}
