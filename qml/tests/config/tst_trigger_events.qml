import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Schedule/ScheduleContent"
import "qrc:/Kesl2/Common/Schedule/SelectTriggerEvent"

// The trigger chooser of an event region: what it shows for a map, what Apply writes, and the road
// from a region's trigger button through the chooser back into the saved schedule.
TestCase {
    id: tc
    name: "TriggerEvents"
    width: 1300
    height: 700
    visible: true
    when: windowShown

    Component { id: panelComponent; SelectTriggerEventPanel { x: 10; y: 10 } }
    Component {
        id: editorComponent
        Item {
            anchors.fill: parent
            property alias content: content
            property alias chooser: chooser
            ScheduleContent {
                id: content
                width: 750
                height: 536
                onTriggerEventsRequested: chooser.open(oldTriggerEvents, callback)
            }
            SelectTriggerEventPanel { id: chooser; x: 760; y: 10 }
        }
    }

    readonly property var allEvents: ["motion", "pir", "tampering", "pptz", "lineDetection", "fieldDetection",
                                      "loitering", "faceDetection", "missingObject", "abandonObject",
                                      "crowdDetection", "di"]

    function panel() { return createTemporaryObject(panelComponent, tc) }
    function box(p, name) {
        var b = findChild(p, name)
        verify(b, name)
        return b
    }
    function opened(map) {
        var p = panel()
        var got = []
        p.open(map, function (m) { got.push(m) })
        benchControl.waitForFrame(p)
        return { panel: p, got: got }
    }

    function test_default_map_shows_everything_on() {
        var o = opened({ motion: true, pir: true, tampering: true, pptz: true, lineDetection: true,
                         fieldDetection: true, loitering: true, crowdDetection: true, di: true, traditional: true,
                         activatedToNormal: false, normalToActivated: false, recordingStateTrigger: true,
                         recordingStateNormal: true })
        verify(o.panel.visible)
        compare(box(o.panel, "selectTriggerEventTitle").text, "Select trigger events")
        allEvents.forEach(function (k) { verify(box(o.panel, "triggerEvent_" + k).checked, k) })
        compare(box(o.panel, "triggerEvent_di").text, "Digital Input")
        verify(box(o.panel, "triggerDigitalInputOptions").visible)
        verify(box(o.panel, "triggerOption_traditional").checked)
        verify(!box(o.panel, "triggerOption_activatedToNormal").checked)
        verify(box(o.panel, "triggerState_trigger").checked && box(o.panel, "triggerState_normal").checked)
        compare(box(o.panel, "btnApplyTriggerEvents").text, "Apply")
    }

    // Apply writes every event key, the three option keys and both state keys.
    function test_apply_writes_every_key() {
        var o = opened({ faceDetection: false })
        verify(!box(o.panel, "triggerEvent_faceDetection").checked)
        mouseClick(box(o.panel, "triggerEvent_motion"))
        mouseClick(box(o.panel, "triggerState_normal"))
        mouseClick(box(o.panel, "triggerOption_normalToActivated"))
        verify(!box(o.panel, "triggerOption_traditional").checked)
        mouseClick(box(o.panel, "triggerOption_activatedToNormal"))
        verify(!box(o.panel, "triggerOption_normalToActivated").checked)
        mouseClick(box(o.panel, "btnApplyTriggerEvents"))
        compare(o.got.length, 1)
        var m = o.got[0]
        compare(Object.keys(m).length, 17)
        allEvents.forEach(function (k) { compare(m[k], k !== "motion" && k !== "faceDetection", k) })
        compare([m.traditional, m.activatedToNormal, m.normalToActivated], [false, true, false])
        compare([m.recordingStateTrigger, m.recordingStateNormal], [true, false])
        verify(!o.panel.visible)
    }

    function test_digital_input_off_hides_its_options() {
        var o = opened(null)
        mouseClick(box(o.panel, "triggerEvent_di"))
        verify(!box(o.panel, "triggerDigitalInputOptions").visible)
        mouseClick(box(o.panel, "btnApplyTriggerEvents"))
        compare(o.got[0].di, false)
        compare(o.got[0].traditional, true)
    }

    function test_loaded_map_with_two_options_is_reset() {
        var o = opened({ di: true, traditional: false, activatedToNormal: true, normalToActivated: true,
                         recordingStateTrigger: false, recordingStateNormal: false })
        verify(box(o.panel, "triggerOption_traditional").checked)
        verify(!box(o.panel, "triggerOption_activatedToNormal").checked)
        verify(!box(o.panel, "triggerOption_normalToActivated").checked)
        verify(box(o.panel, "triggerState_trigger").checked && box(o.panel, "triggerState_normal").checked)
    }

    function test_cancel_and_escape_store_nothing() {
        var o = opened(null)
        mouseClick(box(o.panel, "triggerEvent_pir"))
        mouseClick(box(o.panel, "btnCancelTriggerEvents"))
        verify(!o.panel.visible)
        o.panel.open(null, function (m) { o.got.push(m) })
        // opened again: the earlier clicks are gone
        verify(box(o.panel, "triggerEvent_pir").checked)
        keyClick(Qt.Key_Escape)
        verify(!o.panel.visible)
        compare(o.got.length, 0)
    }

    function test_region_to_chooser_and_back() {
        var e = createTemporaryObject(editorComponent, tc)
        e.content.setAllScheduleInfo(JSON.stringify({ Rectangles: [
            { Left: 1, Right: 3, Top: 8, Bottom: 12, RecordingMode: "Event",
              triggerEvents: { di: true, traditional: true, activatedToNormal: false, normalToActivated: false,
                               recordingStateTrigger: true, recordingStateNormal: true } }] }))
        var region = e.content.settingArea.regions[0]
        benchControl.waitForFrame(e)
        mouseClick(region, 100, 60)
        mouseClick(findChild(region, "scheduleTriggerEventsButton"))
        verify(e.chooser.visible)
        benchControl.waitForFrame(e.chooser)
        mouseClick(findChild(e.chooser, "triggerEvent_tampering"))
        mouseClick(findChild(e.chooser, "btnApplyTriggerEvents"))
        verify(e.content.hasDirty)
        var saved = JSON.parse(e.content.getAllScheduleInfo()).Rectangles[0].triggerEvents
        compare(saved.tampering, false)
        compare(saved.motion, true)
        compare(saved.abandonObject, true)
        compare(saved.traditional, true)
    }
}
