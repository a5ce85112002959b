import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/DialogBox"

// The three ready dialogs: what can be typed, when the action is enabled, and what they report.
TestCase {
    id: tc
    name: "Dialogs"
    width: 200
    height: 200
    visible: true
    when: windowShown

    Component { id: durationComponent; RotateDurationDialogBox { slideDuration: 0 } }
    Component { id: replaceComponent; ViewReplacementDialogBox { slideDuration: 0 } }
    Component { id: saveComponent; ViewSaveDialogBox { slideDuration: 0 } }
    Component { id: spyComponent; SignalSpy {} }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function typeInto(input, text) {
        input.inputBoxTxtInfo.forceActiveFocus()
        input.inputBoxTxtInfo.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }

    function test_duration_input_data() {
        return [
            { tag: "2 too short", typed: "2", shown: "2", enabled: false },
            { tag: "3 enough", typed: "3", shown: "3", enabled: true },
            { tag: "0 refused", typed: "0", shown: "", enabled: false },
            { tag: "1001 refused", typed: "1001", shown: "100", enabled: true },
            { tag: "1000", typed: "1000", shown: "1000", enabled: true }
        ]
    }
    function test_duration_input(data) {
        var d = createTemporaryObject(durationComponent, tc)
        d.open()
        tryVerify(function () { return d.active })
        compare(d.durationInput.text, "5")
        typeInto(d.durationInput, data.typed)
        compare(d.durationInput.text, data.shown)
        compare(d.actionBtnEnabled, data.enabled)
        d.visible = false
    }

    function test_duration_apply() {
        var d = createTemporaryObject(durationComponent, tc)
        var s = spy(d, "setDuration")
        d.open()
        tryVerify(function () { return d.active })
        typeInto(d.durationInput, "1000")
        mouseClick(d.applyToAllViews)
        verify(d.applyToAllViews.checked)
        mouseClick(findChild(d, "btnAction"))
        compare(s.count, 1)
        compare(args(s, 0), [1000, true])
        d.visible = false
    }

    function views() {
        return modelFixture.build({ kind: "plain", items: [{ idRole: "v1", nameRole: "Lobby" },
                                                           { idRole: "v2", nameRole: "Gate" },
                                                           { idRole: "v3", nameRole: "Yard" }] })
    }
    function test_replacement_preselects_data() {
        return [{ tag: "known", applied: "v2", expected: "v2" }, { tag: "unknown", applied: "v9", expected: "v1" }]
    }
    function test_replacement_preselects(data) {
        var d = createTemporaryObject(replaceComponent, tc, { sourceModel: views() })
        var s = spy(d, "btnReplaceClicked")
        d.init(data.applied)
        compare(d.viewList.selectedIds, [data.expected])
        d.open()
        d.viewList.forceActiveFocus()
        verify(!d.viewList.opened)
        // keys reach the window that is active
        tryVerify(function () { return d.active })
        keyClick(Qt.Key_Return)
        compare(s.count, 1)
        compare(args(s, 0), [data.expected])
        keyClick(Qt.Key_Space)
        verify(d.viewList.opened)
        keyClick(Qt.Key_Return)
        compare(s.count, 1)
        d.visible = false
    }

    function test_save_warnings_data() {
        return [
            { tag: "name exists", code: "-2", nameWarning: true, tip: false },
            { tag: "other failure", code: "-1", nameWarning: false, tip: true }
        ]
    }
    function test_save_warnings(data) {
        var d = createTemporaryObject(saveComponent, tc)
        d.open()
        tryVerify(function () { return d.active })
        verify(!d.actionBtnEnabled)
        typeInto(d.nameInput, "Lobby")
        verify(d.actionBtnEnabled)
        d.showWarning(data.code)
        compare(d.nameExistsWarning.visible, data.nameWarning)
        compare(findChild(d, "dialogWarningTip").visible, data.tip)
        if (data.tip)
            compare(findChild(d, "dialogWarningTip").text, "Failed to add")
        verify(d.nameInput.textInputActiveFocus)
        keyClick("x")
        verify(!d.nameExistsWarning.visible)
        verify(!findChild(d, "dialogWarningTip").visible)
        var s = spy(d, "btnAddClicked")
        keyClick(Qt.Key_Return)
        compare(s.count, 1)
        compare(args(s, 0), ["Lobbyx"])
        d.visible = false
    }
}
