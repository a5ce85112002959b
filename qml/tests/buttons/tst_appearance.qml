import QtQuick 2.15
import QtTest 1.2
import KExtension.Preferences 1.0
import "qrc:/Kesl2/KorvQuick/KvStateStyleRect"
import "qrc:/Kesl2/KorvQuick/KvButton"
import "qrc:/Kesl2/KorvQuick/KvTip"
import "qrc:/Kesl2/KorvQuick/KvInputBox"
import "qrc:/Kesl2/KorvQuick/KvTextArea"
import "qrc:/Kesl2/Common/CheckBox"

// The main window binds the component library's appearance to the product style.
TestCase {
    id: tc
    name: "Appearance"
    width: 200
    height: 100
    visible: true
    when: windowShown

    property var win: null
    property var saved: ({})
    readonly property var appearance: [
        { singleton: KvStateStyleRectAppearance, keys: ["focusHighlightColor"] },
        { singleton: KvButtonAppearance, keys: ["buttonColor", "highlightColor", "radius", "disabledColor"] },
        { singleton: KvTipAppearance, keys: ["radius"] },
        { singleton: KvInputBoxStyle, keys: ["radius"] },
        { singleton: KvTextAreaStyle, keys: ["radius"] },
        { singleton: CheckBoxAppearance, keys: ["backgroundColor", "highlightColor", "radius"] }
    ]

    function init() {
        verify(Preferences.settings !== undefined)   // the harness switches the module once it exists
        saved = appearance.map(function (a) {
            // colours read as live references to the property: keep their text
            return a.keys.map(function (k) {
                var v = a.singleton[k]
                return typeof v === "object" ? v.toString() : v
            })
        })
        benchControl.clearConsole()
    }
    // Later suites in this program expect the library's own defaults back.
    function cleanup() {
        if (win)
            win.destroy()
        win = null
        wait(20)
        for (var i = 0; i < appearance.length; ++i)
            for (var k = 0; k < appearance[i].keys.length; ++k)
                appearance[i].singleton[appearance[i].keys[k]] = saved[i][k]
        benchControl.usePreferences("")
    }

    function path(name) {
        return Qt.resolvedUrl(name).toString().replace(/^file:\/\//, "")
    }
    function loadMain() {
        var c = Qt.createComponent("qrc:///Kesl2/main.qml")
        compare(c.status, Component.Ready, c.errorString())
        win = c.createObject(null)
        verify(win !== null)
    }

    Component {
        id: rectComponent
        KvStateStyleRect { width: 50; height: 20; showFocusHighlight: activeFocus }
    }

    function test_style_reaches_the_appearance() {
        verify(benchControl.usePreferences(path("appearance_style.json")))
        loadMain()
        verify(Qt.colorEqual(KvStateStyleRectAppearance.focusHighlightColor, "#a01010"))
        verify(Qt.colorEqual(KvButtonAppearance.buttonColor, "#102030"))
        verify(Qt.colorEqual(KvButtonAppearance.highlightColor, "#20a020"))
        compare(KvButtonAppearance.radius, 7)
        compare(KvTipAppearance.radius, 7)
        compare(KvInputBoxStyle.radius, 7)
        compare(KvTextAreaStyle.radius, 7)
        compare(CheckBoxAppearance.radius, 7)
        verify(Qt.colorEqual(CheckBoxAppearance.backgroundColor, "#102030"))
        verify(Qt.colorEqual(CheckBoxAppearance.highlightColor, "#20a020"))
        verify(Qt.colorEqual(KvButtonAppearance.disabledColor, "#4c737373"))

        var r = createTemporaryObject(rectComponent, tc)
        r.forceActiveFocus()
        var frame = findChild(r, "focusHighlight")
        verify(frame.visible)
        verify(Qt.colorEqual(frame.border.color, "#a01010"))
    }

    function test_style_without_common_keeps_the_defaults() {
        verify(benchControl.usePreferences(path("appearance_no_common.json")))
        loadMain()
        verify(Qt.colorEqual(KvStateStyleRectAppearance.focusHighlightColor, "#f1c40f"))
        verify(Qt.colorEqual(KvButtonAppearance.buttonColor, "#3498db"))
        verify(Qt.colorEqual(KvButtonAppearance.highlightColor, "#fed104"))
        compare(KvButtonAppearance.radius, 2)
        compare(KvTipAppearance.radius, 2)
        compare(KvInputBoxStyle.radius, 3)
        compare(KvTextAreaStyle.radius, 3)
        var messages = benchControl.consoleMessages().filter(function (m) {
            return m.indexOf("main.qml") >= 0 || m.indexOf("Appearance") >= 0
        })
        compare(messages, [])
    }
}
