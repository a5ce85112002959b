import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/BlockPanel"
import "qrc:/Kesl2/Common/ConfirmBox"

// In-window overlays: the blocking backdrop, the blocking dialog's focus order, the popup dialog's
// size and the search confirmation.
TestCase {
    id: tc
    name: "Overlays"
    width: 1000
    height: 700
    visible: true
    when: windowShown

    Item { id: host; anchors.fill: parent }
    Component { id: blockComponent; BlockPanel { anchors.fill: parent } }
    Component { id: blockDlgComponent; BlockPanelDlg { anchors.fill: parent; title: "Settings" } }
    Component { id: popupComponent; PopupDialog { title: "Export" } }
    Component { id: confirmComponent; ConfirmBox { x: 100; y: 100 } }
    Component { id: spyComponent; SignalSpy {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function test_block_panel_reports_background_clicks() {
        var b = createTemporaryObject(blockComponent, host)
        var s = spy(b, "backgroundClicked")
        mouseClick(b, 10, 10)
        compare(s.count, 1)
        verify(b.activeFocus)
        compare(b.blkRect.opacity, 0.2)
    }

    function test_block_dialog_focus_order() {
        var d = createTemporaryObject(blockDlgComponent, host)
        verify(!d.visible)
        d.visible = true
        verify(d.applyButton.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(d.cancelButton.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(d.applyButton.activeFocus)
        var applied = spy(d, "actionClicked")
        var cancelled = spy(d, "cancelClicked")
        mouseClick(d.applyButton)
        mouseClick(d.cancelButton)
        compare(applied.count, 1)
        compare(cancelled.count, 1)
        compare(d.dialogPanel.width, _GProperty_.dialog.defaultSize.width)
    }

    function test_popup_dialog_width_data() {
        return [{ tag: "wide parent", width: 1000, panel: 920 }, { tag: "narrow parent", width: 600, panel: 800 }]
    }
    function test_popup_dialog_width(data) {
        host.anchors.fill = undefined
        host.width = data.width
        host.height = 700
        var p = createTemporaryObject(popupComponent, host)
        compare(p.mainPanel.width, data.panel)
        compare(p.mainPanel.height, 620)
        var closed = spy(p, "close")
        mouseClick(findChild(p, "popupDialogClose"))
        compare(closed.count, 1)
        host.anchors.fill = tc
    }

    function test_confirm_box_answers_data() {
        return [
            { tag: "stop", button: "btnStopSearching", signalName: "clickAction", ran: "action" },
            { tag: "continue", button: "btnContinueSearching", signalName: "clickCancel", ran: "cancel" }
        ]
    }
    function test_confirm_box_answers(data) {
        var c = createTemporaryObject(confirmComponent, host)
        var ran = []
        c.funcWhenAction = function () { ran.push("action") }
        c.funcWhenCancel = function () { ran.push("cancel") }
        c.open()
        verify(c.visible)
        verify(c.activeFocus)
        var s = spy(c, data.signalName)
        mouseClick(findChild(c, data.button))
        compare(ran, [data.ran])
        compare(s.count, 1)
        verify(!c.visible)
        compare(c.actionButton.width, c.cancelButton.width)
    }
}
