import QtQuick 2.15
import "../ScheduleContent/ScheduleMath.js" as M
import "."

// The choices of the trigger chooser: each event on or off, the digital-input option and the two
// traditional-recording states. `load(map)` takes a region's map (an event it does not name is on;
// a map without exactly one option gets traditional recording with both states on); `toMap()`
// writes every event key, every option key and both state keys.
QtObject {
    id: root

    readonly property var events: [
        { key: EventType.motion, text: qsTr("Motion") },
        { key: EventType.pir, text: qsTr("PIR") },
        { key: EventType.tampering, text: qsTr("Tampering") },
        { key: EventType.pptz, text: qsTr("PPTZ") },
        { key: EventType.lineDetection, text: qsTr("Line crossing detection") },
        { key: EventType.fieldDetection, text: qsTr("Intrusion detection") },
        { key: EventType.loitering, text: qsTr("Loitering detection") },
        { key: EventType.faceDetection, text: qsTr("Face detection") },
        { key: EventType.missingObjectDetection, text: qsTr("Missing object detection") },
        { key: EventType.unattendedObjectDetection, text: qsTr("Unattended object detection") },
        { key: EventType.crowdDetection, text: qsTr("Crowd detection") },
        { key: EventType.di, text: qsTr("Digital Input") }
    ]
    // key -> checked
    property var checked: ({})
    property string diOption: DigitalInputType.traditional
    property bool triggerState: true
    property bool normalState: true
    readonly property bool diChecked: checked[EventType.di] === true

    function isChecked(key) { return checked[key] === true }
    function setChecked(key, on) {
        var c = Object.assign({}, checked)
        c[key] = on
        checked = c
    }
    function load(map) {
        var m = M.normalisedTriggerEvents(map)
        var c = {}
        events.forEach(function (e) { c[e.key] = m[e.key] !== false })
        checked = c
        diOption = [DigitalInputType.activatedToNormal, DigitalInputType.normalToActivated]
                   .filter(function (k) { return m[k] === true })[0] || DigitalInputType.traditional
        triggerState = m[TraditionalRecordingState.trigger] !== false
        normalState = m[TraditionalRecordingState.normal] !== false
    }
    function toMap() {
        var out = {}
        events.forEach(function (e) { out[e.key] = root.isChecked(e.key) })
        ;[DigitalInputType.traditional, DigitalInputType.activatedToNormal, DigitalInputType.normalToActivated]
            .forEach(function (k) { out[k] = root.diOption === k })
        out[TraditionalRecordingState.trigger] = triggerState
        out[TraditionalRecordingState.normal] = normalState
        return out
    }

    Component.onCompleted: load(null)
}
