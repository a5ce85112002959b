import QtQuick 2.15
import "../Panel"
import "../../ConfigCommon"
import "ScheduleContent"
import "SelectTriggerEvent"
import "."

// The frame of the schedule-template panels: title and close cross, what the panel puts over the
// grid (`fields`), the week grid, and under a line the warning tip and the command buttons. A
// request to the plug-in shows the busy mark until its answer (or for `requestTimeout` at most);
// while it runs the panel does not close. Closing emits cancel() and then closed().
Panel {
    id: root

    property string scheduleType: ScheduleType.recording
    property bool hasDirty: scheduleContent.hasDirty
    readonly property bool requestRunning: core.requestRunning
    // how long the busy mark waits for an answer
    property int requestTimeout: 10000
    property alias titleText: title.text
    property alias applyCancelButton: buttons
    property alias divider: divider
    property alias warningTip: warningTip
    property alias scheduleContent: scheduleContent
    property alias scheduleTemplatePluginWrapper: wrapper
    property alias confirmBox: confirmBox
    // what stands between the title and the grid (a name box)
    default property alias fields: fieldArea.data
    property alias extraButtons: extraButtonRow.data

    signal closed()
    signal cancel()

    function close() {
        if (core.requestRunning)
            return
        cancel()
        closed()
    }
    function startRequest() {
        warningTip.hide()
        core.requestRunning = true
        buttons.startLoading()
        requestTimer.restart()
    }
    function stopRequest() {
        core.requestRunning = false
        requestTimer.stop()
        buttons.stopLoading()
    }
    function showWarningTip(text) { warningTip.show(text) }
    function openTriggerEventPanel(oldTriggerEvents, callback) {
        triggerChooser.active = true
        triggerChooser.item.open(oldTriggerEvents, callback)
    }
    // A successful request plays the shower's effect (the panel's buttons by default), then closes.
    function succeed(effectShower) {
        stopRequest()
        scheduleContent.resetDirty()
        core.closeAfterEffect = true
        ;(effectShower || buttons).applySuccessEffect()
    }
    function addResult(result, effectShower) {
        if (result === ScheduleTemplateResultCode.noError)
            succeed(effectShower)
        else
            fail(result === ScheduleTemplateResultCode.alreadyExist ? core.existsText : qsTr("Failed to add"))
    }
    function updateResult(result, effectShower, oldName, newName, content) {
        if (result === ScheduleTemplateResultCode.noError)
            succeed(effectShower)
        else
            fail(result === ScheduleTemplateResultCode.alreadyExist ? core.existsText : qsTr("Failed to apply"))
    }
    function deleteResult(result, effectShower, name) {
        if (result === ScheduleTemplateResultCode.noError)
            succeed(effectShower)
        else
            fail(qsTr("Failed to delete"))
    }
    function fail(text) {
        stopRequest()
        showWarningTip(text)
    }

    objectName: "schedulePanel"
    width: 800
    height: buttons.y + buttons.height + 20
    color: "#2b2f33"
    radius: 3

    Keys.onEscapePressed: close()

    QtObject {
        id: core
        property bool requestRunning: false
        property bool closeAfterEffect: false
        readonly property string existsText: qsTr("A schedule template already exists")
    }
    Timer {
        id: requestTimer
        interval: root.requestTimeout
        onTriggered: root.stopRequest()
    }
    ScheduleTemplatePluginWrapper { id: wrapper }

    Title {
        id: title
        x: 20
        y: 16
        width: root.width - 80
    }
    CloseButton {
        x: root.width - width - 14
        y: 14
        onClicked: root.close()
    }
    Column {
        id: fieldArea
        x: 20
        y: 52
        width: root.width - 40
        spacing: 10
    }
    ScheduleContent {
        id: scheduleContent
        x: 20
        y: fieldArea.y + fieldArea.height + (fieldArea.height > 0 ? 16 : 0)
        // cells of 100 x 20 pixels
        width: 44 + 706
        height: 24 + 504 + 8
        scheduleType: root.scheduleType
        onTriggerEventsRequested: root.openTriggerEventPanel(oldTriggerEvents, callback)
    }
    Divider {
        id: divider
        y: scheduleContent.y + scheduleContent.height + 12
    }
    Row {
        id: extraButtonRow
        x: 20
        anchors.verticalCenter: buttons.verticalCenter
        spacing: 10
    }
    WarningTipWithoutBG {
        id: warningTip
        anchors.right: buttons.left
        anchors.rightMargin: 16
        anchors.verticalCenter: buttons.verticalCenter
    }
    CommandButtons {
        id: buttons
        objectName: "schedulePanelButtons"
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: divider.y + 14
        height: 30
        cancelButtonEnabled: !core.requestRunning
        applyButtonObjName: "btnApplySchedule"
        cancelButtonObjName: "btnCancelSchedule"
        onCancel: root.close()
        onApplyAnimFinished: {
            if (core.closeAfterEffect) {
                core.closeAfterEffect = false
                root.closed()
            }
        }
    }
    MouseEventMask {
        visible: confirmBox.visible || (triggerChooser.item !== null && triggerChooser.item.visible)
        z: 10
    }
    ConfirmBox {
        id: confirmBox
        anchors.centerIn: parent
        z: 11
    }
    // made when a region first asks for it, gone when closed
    Loader {
        id: triggerChooser
        anchors.centerIn: parent
        z: 11
        active: false
        sourceComponent: SelectTriggerEventPanel {
            onClosed: Qt.callLater(function () { triggerChooser.active = false })
        }
    }
}
