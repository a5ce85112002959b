import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvCheckBox"
import "qrc:/Kesl2/KorvQuick/KvSlider"
import "qrc:/Kesl2/KorvQuick/KvTabView"
import "qrc:/Kesl2/Common/CheckBox"
import "qrc:/Kesl2/Common/Slider"
import "qrc:/Kesl2/Common/Switch"
import "qrc:/Kesl2/Common/RadioButtonList"

// Check boxes, sliders, string sliders, switches, radio lists and tab bars by pointer and keys.
TestCase {
    id: tc
    name: "SmallControls"
    width: 600
    height: 600
    visible: true
    when: windowShown

    Component { id: kvCheckComponent; KvCheckBox { x: 20; y: 20; text: "Remember me" } }
    Component { id: checkComponent; CheckBox { x: 20; y: 80; text: "Apply to all" } }
    Component { id: otherFocusComponent; Rectangle { x: 300; y: 80; width: 20; height: 20; activeFocusOnTab: true } }
    Component { id: stringSliderComponent; StringSlider { x: 40; y: 200; width: 200; stringList: ["Low", "Mid", "High"] } }
    Component { id: sliderComponent; KvSlider { x: 40; y: 300; width: 200; minimumValue: 0; maximumValue: 10; stepSize: 0.5 } }
    Component { id: switchComponent; Switch { x: 40; y: 400 } }
    Component { id: tabComponent; KvTabView { tabNamelist: ["Live", "Playback", "Settings"] } }
    Component { id: orphanTabComponent; TabDelegate { text: "x" } }
    Component {
        id: radioComponent
        RadioButtonList {
            x: 20
            y: 450
            options: [{ type: "a", text: "A" }, { type: "b", text: "A much longer choice" }, { type: "c", text: "C" }]
            currentType: "b"
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function test_kv_check_box_click_targets_data() {
        return [
            { tag: "text clicks", boxOnlyClick: false, onText: true, checked: true },
            { tag: "text ignored", boxOnlyClick: true, onText: true, checked: false },
            { tag: "box with box only", boxOnlyClick: true, onText: false, checked: true }
        ]
    }
    function test_kv_check_box_click_targets(data) {
        var c = createTemporaryObject(kvCheckComponent, tc, { clickOnBoxOnly: data.boxOnlyClick })
        var spy = createTemporaryObject(spyComponent, tc, { target: c, signalName: "clicked" })
        if (data.onText)
            mouseClick(c.txtCheckInfo)
        else
            mouseClick(c.checkArea)
        compare(c.checked, data.checked)
        compare(spy.count, data.checked ? 1 : 0)
        compare(c.height, 30)
    }

    function test_check_box_focus_by_tab_only() {
        var c = createTemporaryObject(checkComponent, tc)
        var other = createTemporaryObject(otherFocusComponent, tc)
        other.forceActiveFocus()
        mouseClick(c)
        verify(c.checked)
        verify(!c.activeFocus)
        keyClick(Qt.Key_Tab)
        tryVerify(function () { return c.activeFocus || other.activeFocus })
        if (!c.activeFocus)
            keyClick(Qt.Key_Tab)
        verify(c.activeFocus)
    }

    function test_string_slider() {
        var s = createTemporaryObject(stringSliderComponent, tc, { value: 2 })
        compare(s.text, "High")
        compare(s.currentTextInfo.text, "High")
        compare(s.minText, "Low")
        compare(s.maxText, "High")
        s.forceActiveFocus()
        keyClick(Qt.Key_Left)
        compare(s.value, 1)
        compare(s.text, "Mid")
        s.text = "High"
        compare(s.value, 2)
        s.text = "Mid"
        compare(s.value, 1)
        s.text = "Unknown"
        compare(s.text, "Low")
        compare(s.value, 0)
    }

    function test_slider_keys_move_one_step() {
        var s = createTemporaryObject(sliderComponent, tc, { value: 3 })
        s.forceActiveFocus()
        keyClick(Qt.Key_Right)
        compare(s.value, 3.5)
        compare(s.previousValue, 3)
        keyClick(Qt.Key_Left)
        keyClick(Qt.Key_Left)
        compare(s.value, 2.5)
        s.value = 0
        keyClick(Qt.Key_Left)
        compare(s.value, 0)
    }

    function test_switch_flips() {
        var s = createTemporaryObject(switchComponent, tc)
        verify(!s.checked)
        mouseClick(s)
        verify(s.checked)
    }

    function test_tab_click_and_orphan() {
        var v = createTemporaryObject(tabComponent, tc)
        var t = v.reptTab.itemAt(2)
        mouseClick(t)
        compare(v.currentTabIdx, 2)
        compare(v.previousTabIdx, 0)
        mouseClick(v.reptTab.itemAt(1))
        compare(v.currentTabIdx, 1)
        compare(v.previousTabIdx, 2)
        compare(t.width, t.children[2].implicitWidth + 2 * _GProperty_.kvTabView.textMargin)
        benchControl.clearConsole()
        createTemporaryObject(orphanTabComponent, tc)
        verify(benchControl.consoleMessages().indexOf("hostID undefined") >= 0, benchControl.consoleMessages().join("|"))
    }

    function test_radio_list() {
        var r = createTemporaryObject(radioComponent, tc)
        verify(r.radios.itemAt(1).checked)
        r.currentType = "zzz"
        verify(r.radios.itemAt(1).checked)
        r.currentType = "c"
        verify(r.radios.itemAt(2).checked)
        verify(!r.radios.itemAt(1).checked)
        var spy = createTemporaryObject(spyComponent, tc, { target: r, signalName: "clicked" })
        mouseClick(r.radios.itemAt(0))
        compare(r.currentType, "a")
        compare(spy.count, 1)
        r.setVertical()
        compare(r.width, r.radios.itemAt(1).width)
        verify(r.radios.itemAt(1).width > r.radios.itemAt(0).width)
        compare(r.radios.itemAt(1).x, 0)
        verify(r.radios.itemAt(1).y > 0)
    }
}
