import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/ConfigCommon"

// The apply and cancel row of the settings pages with its busy and done marks, and the add and
// remove pair.
TestCase {
    id: tc
    name: "CommandButtons"
    width: 600
    height: 200
    visible: true
    when: windowShown

    Component { id: buttonsComponent; CommandButtons { x: 100; y: 50; height: 30 } }
    Component { id: addRemoveComponent; AddRemoveButtons { x: 20; y: 20 } }
    Component { id: spyComponent; SignalSpy {} }
    Component { id: nextComponent; Rectangle { width: 40; height: 20; activeFocusOnTab: true } }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function test_defaults() {
        var b = createTemporaryObject(buttonsComponent, tc)
        var apply = findChild(b, "btnApplySetting")
        var cancel = findChild(b, "btnCancelSetting")
        verify(apply && cancel)
        compare(apply.text, "Apply")
        compare(cancel.text, "Cancel")
        verify(!apply.enabled && !cancel.enabled)
        verify(apply.visible && cancel.visible)
        verify(apply.width >= 90, apply.width)
        verify(cancel.width >= 90, cancel.width)
        verify(Qt.colorEqual(cancel.buttonColor, "#616161"))
        // a disabled button keeps its colour
        verify(Qt.colorEqual(cancel.disabledColor, cancel.buttonColor))
        verify(Qt.colorEqual(apply.disabledColor, apply.buttonColor))
        compare(findChild(cancel, "buttonBackground").opacity, 1)
        verify(Qt.colorEqual(findChild(cancel, "buttonBackground").color, "#616161"))
        compare(b.statusIconWidth, 0)
        verify(!b.isLoading())
    }

    function test_object_names_and_clicks() {
        var b = createTemporaryObject(buttonsComponent, tc, { applyButtonObjName: "btnSaveRecording",
                                                              cancelButtonObjName: "btnUndoRecording",
                                                              applyButtonEnabled: true, cancelButtonEnabled: true })
        var applied = spy(b, "apply")
        var cancelled = spy(b, "cancel")
        benchControl.waitForFrame(b)
        mouseClick(findChild(b, "btnSaveRecording"))
        mouseClick(findChild(b, "btnUndoRecording"))
        compare(applied.count, 1)
        compare(cancelled.count, 1)
        b.applyButtonEnabled = false
        mouseClick(findChild(b, "btnSaveRecording"))
        compare(applied.count, 1)
    }

    function test_loading_mark() {
        var b = createTemporaryObject(buttonsComponent, tc)
        var busy = findChild(b, "commandButtonsBusy")
        var applyX = b.applyButton.x
        b.startLoading()
        verify(busy.visible)
        verify(b.isLoading())
        verify(b.loading)
        compare(b.statusIconWidth, 2 * busy.radius + b.spacing)
        waitForItemPolished(b)
        compare(b.applyButton.x, applyX + b.statusIconWidth)
        b.stopLoading()
        verify(!busy.visible)
        verify(!b.isLoading())
        compare(b.statusIconWidth, 0)
    }

    // The tick drops from 20 pixels above over half a second, goes, and the owner hears it once.
    function test_success_effect() {
        var b = createTemporaryObject(buttonsComponent, tc)
        var tick = findChild(b, "commandButtonsTick")
        var done = spy(b, "applyAnimFinished")
        var restY = (b.height - tick.height) / 2
        b.startLoading()
        var started = Date.now()
        b.applySuccessEffect()
        verify(!b.isLoading())
        verify(tick.visible)
        compare(b.statusIconWidth, tick.width + b.spacing)
        verify(tick.y < restY - 10, tick.y)
        done.wait(3000)
        verify(Date.now() - started >= 450, Date.now() - started)
        compare(tick.y, restY)
        verify(!tick.visible)
        compare(b.statusIconWidth, 0)
        wait(100)   // no second finish
        compare(done.count, 1)
    }

    function test_tab_from_cancel_goes_on() {
        var next = createTemporaryObject(nextComponent, tc, { x: 400, y: 50 })
        var b = createTemporaryObject(buttonsComponent, tc, { applyButtonEnabled: true, cancelButtonEnabled: true,
                                                              cancelButtonNextNavigationItem: next })
        b.applyButton.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(b.cancelButton.activeFocus)
        keyClick(Qt.Key_Tab)
        verify(next.activeFocus)
    }

    function test_add_remove_data() {
        return [
            { tag: "defaults", add: undefined, remove: undefined, adds: 1, removes: 0 },
            { tag: "remove enabled", add: true, remove: true, adds: 1, removes: 1 },
            { tag: "add disabled", add: false, remove: true, adds: 0, removes: 1 },
        ]
    }
    function test_add_remove(d) {
        var props = {}
        if (d.add !== undefined)
            props.addButtonEnabled = d.add
        if (d.remove !== undefined)
            props.removeButtonEnabled = d.remove
        var b = createTemporaryObject(addRemoveComponent, tc, props)
        if (d.add === undefined) {
            verify(b.addButton.enabled)
            verify(!b.removeButton.enabled)
        }
        var added = spy(b, "addBtnClicked")
        var removed = spy(b, "removeBtnClicked")
        mouseClick(findChild(b, "btnAddSetting"))
        mouseClick(findChild(b, "btnRemoveSetting"))
        compare(added.count, d.adds)
        compare(removed.count, d.removes)
    }
}
