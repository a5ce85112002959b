import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"

// The criteria forms: defaults and what their boxes take, the sensitivity chosen by id, the error
// that disables searching, and the engine switch of SearchCriteria.
TestCase {
    id: tc
    name: "SmartSearchForms"
    when: windowShown
    visible: true
    width: 400
    height: 700

    Component { id: formIComponent; Criteria { width: 300 } }
    Component { id: formIIComponent; SmartSearchIICriteria { width: 300 } }
    Component { id: searchCriteriaComponent; SearchCriteria { width: 300 } }

    function make(component) {
        var f = createTemporaryObject(component, tc, { nodeId: "C_1" })
        verify(f !== null)
        var filters = f.dateFilter ? [f.dateFilter] : [findChild(f, "smartSearchICriteria").dateFilter,
                                                        findChild(f, "smartSearchIICriteria").dateFilter]
        filters.forEach(function (d) { d.hostWindow = tc.Window.window })
        benchControl.waitForFrame(f)
        return f
    }
    function box(form, name) {
        var b = findChild(form, name + "Box")
        verify(b !== null, name)
        return b
    }
    // Clears the box and types `keys` into it.
    function typeInto(b, keys) {
        b.text = ""
        b.inputBoxTxtInfo.forceActiveFocus()
        tryVerify(function () { return b.textInputActiveFocus })
        for (var i = 0; i < keys.length; ++i)
            keyClick(keys.charAt(i))
    }
    function breakDateRange(form) {
        form.dateFilter.openPanel()
        var p = findChild(form.dateFilter.settingPanel, "dateTimePeriodSetting")
        var pair = p.getDateTime()
        p.setDateTime(pair.sDate, "12:00:00", pair.sDate, "12:00:00")
        p.endTimePicker.setTime("11:00:00")
        verify(!form.dateFilter.isValid)
    }

    function test_defaults_and_typing_data() {
        return [
            { tag: "I exclusion", form: formIComponent, name: "exclusionSeconds", value: "0", typed: "12a3456", kept: "123456" },
            { tag: "I interval", form: formIComponent, name: "intervalSeconds", value: "5", typed: "-7.5", kept: "75" },
            { tag: "II minimum activity", form: formIIComponent, name: "minActivityDuration", value: "500", typed: "12345", kept: "1234" },
            { tag: "II merge interval", form: formIIComponent, name: "activityMergeInterval", value: "1500", typed: "9x99999", kept: "9999" }
        ]
    }
    function test_defaults_and_typing(data) {
        var f = make(data.form)
        if (data.form === formIIComponent)
            findChild(f, "timeFilterSwitch").checked = true
        var b = box(f, data.name)
        compare(b.text, data.value)
        typeInto(b, data.typed)
        compare(b.text, data.kept)
    }

    function test_smart_search_i_getters() {
        var f = make(formIComponent)
        compare(f.getExclusionSeconds(), 0)
        compare(f.getIntervalSeconds(), 5)
        compare(f.getMinActivityDuration(), 0)
        compare(f.getActivityMergeInterval(), 0)
        compare(f.dateFilter.millisecondForwardStartTime, 3600000)
        compare(f.dateFilter.buttonText, "Last hour")
        compare(f.dateFilter.qryRecInfo, [{ nodeIDs: ["C_1"], path: "" }])
    }

    function test_time_filter_and_people() {
        var f = make(formIIComponent)
        compare(f.getMinActivityDuration(), "0")
        compare(f.getActivityMergeInterval(), "0")
        findChild(f, "timeFilterSwitch").checked = true
        compare(f.getMinActivityDuration(), "500")
        compare(f.getActivityMergeInterval(), "1500")
        verify(!f.humanDetection)
        f.switchOnHumanDetection()
        verify(f.humanDetection)
        verify(findChild(f, "humanDetectionSwitch").checked)
    }

    function test_range_tip_on_empty_box() {
        var f = make(formIIComponent)
        findChild(f, "timeFilterSwitch").checked = true
        var tip = findChild(f, "minActivityDurationTip")
        verify(!tip.visible)
        box(f, "minActivityDuration").text = ""
        verify(tip.visible)
        compare(tip.text, "Range: 0 ~ 9999 ms")
        verify(!findChild(f, "activityMergeIntervalTip").visible)
    }

    function test_sensitivity_by_id_data() {
        return [
            { tag: "default Medium", ids: null, value: 2 },
            { tag: "Very high", ids: ["Very high"], value: 0 },
            { tag: "Very Low", ids: ["Very Low"], value: 4 },
            { tag: "text, not id", ids: ["Very low"], value: 0 },
            { tag: "unknown", ids: ["Extreme"], value: 0 },
            { tag: "none", ids: [], value: 0 }
        ]
    }
    function test_sensitivity_by_id(data) {
        [formIComponent, formIIComponent].forEach(function (c) {
            var f = make(c)
            if (data.ids !== null)
                f.sensitivityBox.selectIds(data.ids)
            compare(f.getSensitivity(), data.value)
        })
    }

    function test_errors_data() {
        return [
            { tag: "I, empty exclusion", form: formIComponent, name: "exclusionSeconds" },
            { tag: "I, empty interval", form: formIComponent, name: "intervalSeconds" },
            { tag: "II, empty minimum", form: formIIComponent, name: "minActivityDuration" },
            { tag: "II, empty merge", form: formIIComponent, name: "activityMergeInterval" },
            { tag: "I, invalid dates", form: formIComponent, name: "" },
            { tag: "II, invalid dates", form: formIIComponent, name: "" }
        ]
    }
    function test_errors(data) {
        var f = make(data.form)
        verify(!f.hasError)
        if (data.name !== "")
            box(f, data.name).text = ""
        else
            breakDateRange(f)
        verify(f.hasError)
        f.dateFilter.closePanel()
    }

    function test_search_criteria_forwards() {
        var f = make(searchCriteriaComponent)
        var formI = findChild(f, "smartSearchICriteria")
        var formII = findChild(f, "smartSearchIICriteria")
        verify(f.usingSmartSearchII)
        compare(f.switcher.state, "smartSearchII")
        verify(formII.visible && !formI.visible)
        findChild(formII, "timeFilterSwitch").checked = true
        box(formII, "minActivityDuration").text = "42"
        formII.sensitivityBox.selectIds(["Low"])
        compare(f.getMinActivityDuration(), "42")
        compare(f.getActivityMergeInterval(), "1500")
        compare(f.getExclusionSeconds(), 0)
        compare(f.getIntervalSeconds(), 0)
        compare(f.getSensitivity(), 3)

        f.setSwitcherStateTo(false)
        verify(!f.usingSmartSearchII)
        verify(formI.visible && !formII.visible)
        box(formI, "exclusionSeconds").text = "7"
        compare(f.getExclusionSeconds(), 7)
        compare(f.getIntervalSeconds(), 5)
        compare(f.getMinActivityDuration(), 0)
        compare(f.getActivityMergeInterval(), 0)
        compare(f.getSensitivity(), 2)
        // the error is the shown form's
        box(formII, "minActivityDuration").text = ""
        verify(!f.hasError)
        f.setSwitcherStateTo(true)
        verify(f.hasError)
    }

    function test_switcher_shortcut() {
        var f = make(searchCriteriaComponent)
        var switcher = f.switcher
        verify(!switcher.visible)
        keyClick(Qt.Key_S, Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier)
        verify(switcher.visible)
        mouseClick(findChild(switcher, "option_smartSearchI"))
        compare(switcher.state, "smartSearchI")
        verify(!f.usingSmartSearchII)
        tryCompare(findChild(switcher, "switcherBar"), "x", switcher.width / 2)
        keyClick(Qt.Key_S, Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier)
        verify(!switcher.visible)
        // hidden forms take no shortcut
        f.visible = false
        keyClick(Qt.Key_S, Qt.ControlModifier | Qt.AltModifier | Qt.ShiftModifier)
        verify(!switcher.visible)
    }
}
