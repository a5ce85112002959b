import QtQuick 2.15
import QtTest 1.2
import QtQuick.Window 2.15
import "qrc:/Kesl2/KorvQuick/KvMessageBox"
import "qrc:/Kesl2/KorvQuick/KvNotificationBox"
import "qrc:/Kesl2/Common/LazyWindow"
import "qrc:/Kesl2/Common/MessageBox"
import "qrc:/Kesl2/Common/NotificationBox"

// Message and notification boxes: their paths, slide-in, centring, sizes and hiding rules. Sub-windows
// are checked by their requested positions and visibility (no window manager places them).
TestCase {
    id: tc
    name: "MessageBoxes"
    width: 200
    height: 200
    visible: true
    when: windowShown

    Component { id: msgComponent; MessageBox { slideDuration: 60 } }
    Component { id: kvMsgComponent; KvMessageBox {} }
    Component { id: kvNotifyComponent; KvNotificationBox { autoDisappearInterval: 100000; leaveDisappearInterval: 50 } }
    Component { id: notifyComponent; NotificationBox { slideDuration: 0 } }
    Component { id: spyComponent; SignalSpy {} }
    // A view with a box made on its first opening: the box reads the view and answers it.
    property int lazyBoxesGone: 0
    Component {
        id: lazyOwnerComponent
        Item {
            id: owner
            property string question: "Leave?"
            property int answered: 0
            readonly property alias holder: holder
            LazyWindow {
                id: holder
                MessageBox {
                    objectName: "lazyBox"
                    slideDuration: 0
                    messageTxtInfo.text: owner.question
                    onBtnActionClicked: owner.answered += 1
                    Component.onDestruction: tc.lazyBoxesGone += 1
                }
            }
        }
    }

    function button(box, name) { return findChild(box.contentItem, name) }
    function centreX(box) { return Math.round(keslWin.x + (keslWin.width - box.width) / 2) }
    function centreY(box) { return Math.round(keslWin.y + (keslWin.height - box.height) / 2) }

    function test_message_box_paths_data() {
        return [
            { tag: "restart now", button: "btnAction", action: 1, cancel: 0, signalName: "btnActionClicked" },
            { tag: "cancel", button: "btnCancel", action: 0, cancel: 1, signalName: "btnCancelClicked" },
            { tag: "title bar close", button: "btnClose", action: 0, cancel: 1, signalName: "" }
        ]
    }
    function test_message_box_paths(data) {
        var box = createTemporaryObject(msgComponent, tc)
        var ran = { action: 0, cancel: 0 }
        box.delayAction = function () { ran.action += 1 }
        box.delayActionForCancel = function () { ran.cancel += 1 }
        compare(box.actionBtnInfo.text, "Restart now")
        compare(box.messageTxtInfo.text, "Do you want to restart system now?")
        box.open()
        verify(box.visible)
        tryCompare(box, "msgState", "READY")
        var spy = data.signalName === "" ? null
                  : createTemporaryObject(spyComponent, tc, { target: box, signalName: data.signalName })
        mouseClick(button(box, data.button))
        tryCompare(box, "visible", false)
        compare(box.msgState, "INIT")
        compare(ran.action, data.action)
        compare(ran.cancel, data.cancel)
        if (spy)
            compare(spy.count, 1)
    }

    // The slide is long enough here that it is still under way when checked, however slow the machine.
    function test_message_box_slides_in_each_time() {
        var box = createTemporaryObject(msgComponent, tc, { slideDuration: 100000 })
        for (var round = 0; round < 2; ++round) {
            compare(box.msgState, "INIT")
            compare(box.y, centreY(box) - 20)
            compare(box.bodyItem.opacity, 0)
            box.open()
            compare(box.msgState, "READY")
            compare(box.x, centreX(box))
            wait(50)
            verify(box.y >= centreY(box) - 20 && box.y < centreY(box), "sliding from above the centre: " + box.y)
            verify(box.bodyItem.opacity < 1, "fading in: " + box.bodyItem.opacity)
            mouseClick(button(box, "btnCancel"))
            tryCompare(box, "visible", false)
        }
        box.slideDuration = 0
        box.open()
        tryCompare(box, "y", centreY(box))
        compare(box.bodyItem.opacity, 1)
        box.visible = false
    }

    function test_message_box_position_override() {
        var box = createTemporaryObject(msgComponent, tc, { slideDuration: 0 })
        box.setMsgBoxXPosition(33)
        box.setMsgBoxYPosition(44)
        box.open()
        compare(box.x, 33)
        tryCompare(box, "y", 44)
        box.visible = false
    }

    function test_title_bar_drags_the_window() {
        var box = createTemporaryObject(kvMsgComponent, tc, { x: 100, y: 100 })
        box.visible = true
        box.requestActivate()
        tryVerify(function () { return box.active })
        benchControl.waitForFrame(box.contentItem)
        var bar = box.titleBar
        mousePress(bar, 50, 20)
        verify(bar.mosCtrlDrag.pressed)
        mouseMove(bar, 80, 30, -1, Qt.LeftButton)
        mouseRelease(bar, 80, 30)
        compare(box.x, 130)
        compare(box.y, 110)
        box.visible = false
    }

    function test_kv_message_box_size_and_second_button() {
        var box = createTemporaryObject(kvMsgComponent, tc)
        compare(box.height, 210)
        verify(!box.actionBtn2Info.visible)
        verify(!box.actionBtn2Info.enabled)
        box.messageTxtInfo.text = new Array(40).join("A long message that wraps over several lines. ")
        verify(box.messageTxtInfo.paintedHeight + 120 > 210)
        compare(box.height, Math.ceil(box.messageTxtInfo.paintedHeight + 120))
    }

    function test_notification_hover_rules_data() {
        return [
            { tag: "pointer on the text keeps it", auto: true, leave: false, hidden: false },
            { tag: "leaving hides it", auto: true, leave: true, hidden: true },
            { tag: "no auto hide stays", auto: false, leave: true, hidden: false }
        ]
    }
    function test_notification_hover_rules(data) {
        var box = createTemporaryObject(kvNotifyComponent, tc, { bEnableAutoDisappear: data.auto, autoDisappearInterval: 80 })
        box.notificationTextInfo.text = "Saved"
        box.visible = true
        var area = findChild(box.contentItem, "notificationMessageArea")
        mouseMove(area, 10, 10)
        tryCompare(box, "pointerInside", true)
        wait(200)   // longer than both hide delays
        verify(box.visible)
        if (data.leave) {
            mouseMove(box.titleBar, box.width / 2, box.height + 50 - box.titleBar.height)
            mouseMove(area, area.width + 30, area.height + 30)
            tryCompare(box, "pointerInside", false)
        }
        if (data.hidden) {
            tryCompare(box, "visible", false)
        } else {
            wait(200)
            verify(box.visible)
        }
        box.visible = false
    }

    function test_notification_box_icons_and_stays() {
        var box = createTemporaryObject(notifyComponent, tc)
        verify(!box.visible)
        verify(!box.bEnableAutoDisappear)
        box.notificationType = box.eNotifyType.success
        verify(String(box.notificationIconInfo.source).indexOf("icon_global_done_big.svg") >= 0)
        box.notificationType = box.eNotifyType.none
        verify(!box.notificationIconInfo.visible)
        box.open()
        compare(box.x, centreX(box))
        tryCompare(box, "y", centreY(box))
        compare(box.msgState, "READY")
        wait(150)
        verify(box.visible)
        mouseClick(findChild(box.contentItem, "btnClose"))
        tryCompare(box, "visible", false)
        compare(box.msgState, "INIT")
    }

    // A Qt Quick window made but never shown keeps its render context after it is deleted: a view's
    // boxes are made when they first open, once, and go with the view.
    function test_lazy_window_made_on_first_opening() {
        lazyBoxesGone = 0
        var owner = createTemporaryObject(lazyOwnerComponent, tc)
        var holder = owner.holder
        compare(findChild(owner, "lazyBox"), null)
        compare(holder.window, null)
        verify(!holder.shown)
        holder.hide()
        compare(holder.window, null, "hiding makes nothing")
        var box = holder.open()
        verify(box !== null)
        compare(holder.window, box)
        compare(findChild(owner, "lazyBox"), box)
        verify(box.visible)
        verify(holder.shown)
        compare(box.transientParent, tc.Window.window)
        compare(box.messageTxtInfo.text, "Leave?")
        owner.question = "Abort?"
        compare(box.messageTxtInfo.text, "Abort?")
        mouseClick(button(box, "btnAction"))
        compare(owner.answered, 1)
        tryCompare(box, "visible", false)
        verify(!holder.shown)
        compare(holder.open(), box, "made once")
        compare(holder.make(), box)
        holder.hide()
        verify(!box.visible)
        compare(lazyBoxesGone, 0)
        owner.destroy()
        tryCompare(tc, "lazyBoxesGone", 1)
    }
}
