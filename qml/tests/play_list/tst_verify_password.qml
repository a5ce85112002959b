import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/VerifyPassword"
import "PlayListFiles.js" as PlayListFiles

// The password of protected recording files: one password tried on every listed file, what is
// handed back, the characters refused, the wrong password and the window around the panel.
TestCase {
    id: tc
    name: "VerifyPassword"
    width: 500
    height: 300
    visible: true
    when: windowShown

    readonly property var locked: [{ mountPath: "LDB_7", filePath: "file:///clips/locked_a.mp4" },
                                   { mountPath: "LDB_8", filePath: "file:///clips/locked_b.mp4" },
                                   { mountPath: "LDB_9", filePath: "file:///clips/locked_c.mp4" }]

    Component {
        id: panelComponent
        VerifyPasswordPanel {}
    }
    Component {
        id: windowComponent
        VerifyPasswordWindow {}
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        benchControl.resetFake("StandalonePlayerPlugin")
        PlayListFiles.useMounting(StandalonePlayerPlugin, benchControl)
        benchControl.clearConsole()
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function makePanel(list) {
        var p = createTemporaryObject(panelComponent, tc)
        verify(p !== null)
        p.open(list || locked)
        benchControl.waitForFrame(p)
        tryVerify(function () { return p.passwordBox.textInputActiveFocus })
        return p
    }
    function type(text) {
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }
    function args(s, i) { return Array.prototype.slice.call(s.signalArguments[i]) }
    function hint(p) { return findChild(p, "verifyPasswordHint") }
    function shownNames(p) {
        var out = []
        for (var i = 0; i < p.viewModel.count; ++i)
            out.push(PlayListFiles.baseName(p.viewModel.model.get(i).filePath))
        return out
    }

    function test_one_password_opens_the_files_sharing_it() {
        var p = makePanel()
        var ok = spy(p, "verifySuccess")
        compare(p.applyButton.text, "Apply all")
        type("amber-42")
        keyClick(Qt.Key_Return)
        compare(ok.count, 2)
        compare(args(ok, 0), ["LDB_7", "file:///clips/locked_a.mp4", "amber-42"])
        compare(args(ok, 1), ["LDB_8", "file:///clips/locked_b.mp4", "amber-42"])
        compare(StandalonePlayerPlugin.callsOf("verifyVideoPassword").map(function (c) { return c.args[0] }),
                ["LDB_7", "LDB_8", "LDB_9"])
        compare(shownNames(p), ["locked_c.mp4"])
        compare(p.videoCount, 1)
        compare(p.applyButton.text, "Apply")
        verify(!findChild(p, "verifyNext").visible)
    }

    function test_all_opened_shows_the_success_mark_and_closes() {
        var p = makePanel([locked[2]])
        var closed = spy(p, "closed")
        type("cobalt-7")
        mouseClick(p.applyButton)
        verify(p.viewModel.showSuccess)
        verify(findChild(p, "verifySuccessIcon").visible)
        verify(!findChild(p, "verifyLock").visible)
        tryCompare(closed, "count", 1)
    }

    function test_characters_not_allowed_data() {
        return [
            { tag: "ampersand", text: "Blue&Sky" },
            { tag: "less than", text: "a<b" },
            { tag: "greater than", text: "a>b" },
            { tag: "apostrophe", text: "it's" },
            { tag: "quote", text: "say\"x" },
        ]
    }
    function test_characters_not_allowed(data) {
        var p = makePanel()
        type(data.text)
        compare(p.passwordBox.text, data.text)
        verify(hint(p).visible)
        compare(hint(p).text, "Characters not allowed : ['], [\"], [>], [<], [&]")
        verify(!p.applyButton.enabled)
        keyClick(Qt.Key_Return)
        keyClick(Qt.Key_Enter)
        compare(StandalonePlayerPlugin.callsOf("verifyVideoPassword").length, 0)
        compare(p.videoCount, 3)
    }

    function test_empty_password_keeps_apply_disabled() {
        var p = makePanel()
        verify(!p.applyButton.enabled)
        verify(!hint(p).visible)
        compare(String(p.applyButton.disabledColor), "#3498db")
        keyClick(Qt.Key_Return)
        compare(StandalonePlayerPlugin.callsOf("verifyVideoPassword").length, 0)
        type("x")
        verify(p.applyButton.enabled)
    }

    function test_box_takes_64_characters_and_masks_them() {
        var p = makePanel()
        var typed = ""
        for (var i = 0; i < 70; ++i)
            typed += String.fromCharCode(97 + i % 26)
        type(typed)
        compare(p.passwordBox.text, typed.substring(0, 64))
        var input = findChild(p.passwordBox, "inputText")
        compare(input.echoMode, TextInput.Password)
        verify(input.displayText.indexOf("a") < 0)
    }

    function test_wrong_password_keeps_the_files_and_shakes_the_box() {
        var p = makePanel()
        var ok = spy(p, "verifySuccess")
        var place = p.passwordBox.x
        var moved = false
        var watch = function () { if (p.passwordBox.x !== place) moved = true }
        p.passwordBox.xChanged.connect(watch)
        type("Wr0ng-Secret")
        keyClick(Qt.Key_Return)
        compare(ok.count, 0)
        compare(shownNames(p), ["locked_a.mp4", "locked_b.mp4", "locked_c.mp4"])
        verify(p.viewModel.showFail)
        tryVerify(function () { return !p.viewModel.showFail })
        p.passwordBox.xChanged.disconnect(watch)
        verify(moved)
        compare(p.passwordBox.x, place)
        verify(p.passwordBox.textInputActiveFocus)
        // the typed password reached no log or console line
        type("x")
        keyClick(Qt.Key_Return)
        tryVerify(function () { return !p.viewModel.showFail })
        verify(benchControl.consoleMessages().every(function (m) { return m.indexOf("Wr0ng-Secret") < 0 }))
        verify(framework.logs.every(function (l) { return String(l.text).indexOf("Wr0ng-Secret") < 0 }))
    }

    function test_previous_and_next_files() {
        var p = makePanel()
        var prev = findChild(p, "verifyPrevious")
        var next = findChild(p, "verifyNext")
        verify(prev.visible && next.visible)
        verify(!prev.enabled && next.enabled)
        mouseClick(next)
        mouseClick(next)
        compare(p.fileList.currentIndex, 2)
        verify(prev.enabled && !next.enabled)
    }

    function test_window_counts_the_files_and_closing_leaves_the_rest_out_data() {
        return [
            { tag: "cancel", button: "verifyCancel" },
            { tag: "close", button: "btnClose" },
        ]
    }
    function test_window_counts_the_files_and_closing_leaves_the_rest_out(data) {
        var w = createTemporaryObject(windowComponent, tc)
        var ok = spy(w, "verifySuccess")
        w.open(locked)
        tryVerify(function () { return w.visible })
        compare(w.titleBar.txtInfo.text, "Decrypt 3 clips")
        compare(w.height, w.titleBar.height + 234)
        compare(w.width, 425)
        w.panel.viewModel.verifyAllPassword("amber-42")
        compare(w.titleBar.txtInfo.text, "Decrypt 1 clips")
        compare(ok.count, 2)
        mouseClick(findChild(w.contentItem, data.button))
        tryVerify(function () { return !w.visible })
        compare(ok.count, 2)
    }
}
