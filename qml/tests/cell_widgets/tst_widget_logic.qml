import QtQuick 2.15
import QtTest 1.2
import "../common/Timing.js" as Timing
import "qrc:/Kesl2/Common/ViewCell/LayoutViewCellWidgets"
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// Which covers and buttons a camera cell offers, as one table: every row starts from a live camera
// of the current server generation playing for a user with every right, changes a few inputs and
// names the outputs it expects.
TestCase {
    id: tc
    name: "CellWidgetLogic"

    readonly property int playing: KvViewCellPlayState.playing
    readonly property int paused: KvViewCellPlayState.paused
    readonly property int stopped: KvViewCellPlayState.stopped
    readonly property int connecting: KvViewCellPlayState.connecting

    Component {
        id: logicComponent
        LayoutViewCellWidgetsLogic {
            isLive: true
            playState: KvViewCellPlayState.playing
            isKesl2Device: true
            controlsShown: true
        }
    }

    function check(inputs, expected) {
        var logic = createTemporaryObject(logicComponent, tc, inputs)
        for (var key in expected)
            compare(logic[key], expected[key], key)
        return logic
    }

    function test_availability_data() {
        var pb = { isLive: false }
        function merged(base, more) {
            var r = {}
            for (var k in base) r[k] = base[k]
            for (k in more) r[k] = more[k]
            return r
        }
        return [
            { tag: "live playing", inputs: {},
              expected: { digitalZoomVisible: true, snapshotEnabled: true, bookmarkVisible: false, hasRecording: false,
                          noRecordingCoverVisible: false, playTypeVisible: true, thumbnailVisible: true } },
            { tag: "live paused", inputs: { playState: paused },
              expected: { digitalZoomVisible: false, snapshotEnabled: false, ptzEnabled: false } },
            { tag: "live stopped fisheye", inputs: { playState: stopped, isFisheye: true },
              expected: { fisheyeControlVisible: false } },
            { tag: "fisheye live playing", inputs: { isFisheye: true },
              expected: { digitalZoomVisible: false, snapshotEnabled: true, fisheyeControlVisible: true } },
            { tag: "multisensor without the style", inputs: { isMultisensor: true },
              expected: { digitalZoomVisible: false, multisensorControlVisible: false } },
            { tag: "multisensor with the style", inputs: { isMultisensor: true, multisensorStyleEnabled: true },
              expected: { multisensorControlVisible: true } },
            { tag: "playback playing", inputs: merged(pb, { hasRecordingInterval: false }),
              expected: { hasRecording: true, digitalZoomVisible: true, snapshotEnabled: true, bookmarkVisible: true,
                          bookmarkAddEnabled: true, noRecordingCoverVisible: false } },
            { tag: "playback paused with recording", inputs: merged(pb, { playState: paused }),
              expected: { hasRecording: true, digitalZoomVisible: true, snapshotEnabled: true } },
            { tag: "playback stopped without recording", inputs: merged(pb, { playState: stopped, hasRecordingInterval: false }),
              expected: { hasRecording: false, noRecordingCoverVisible: true, digitalZoomVisible: false,
                          snapshotEnabled: false, bookmarkAddEnabled: false } },
            { tag: "no recording but synchronised", inputs: merged(pb, { playState: stopped, hasRecordingInterval: false, isSync: true }),
              expected: { noRecordingCoverVisible: false } },
            { tag: "no recording but connecting", inputs: merged(pb, { playState: connecting, hasRecordingInterval: false }),
              expected: { noRecordingCoverVisible: false } },
            { tag: "playback of the other generation", inputs: merged(pb, { isKesl2Device: false, isKesl1Device: true }),
              expected: { bookmarkVisible: false, thumbnailVisible: true } },
            { tag: "playback of an unknown generation", inputs: merged(pb, { isKesl2Device: false }),
              expected: { bookmarkVisible: false, thumbnailVisible: false } },
            { tag: "playback standalone", inputs: merged(pb, { standalone: true, hasPlayback: false }),
              expected: { bookmarkVisible: false, thumbnailVisible: true, smartSearchVisible: true, playTypeVisible: false } },
            { tag: "redundant server", inputs: merged(pb, { redundantServer: true }),
              expected: { bookmarkVisible: true, bookmarkAddEnabled: false } },
            { tag: "bookmark collection hidden", inputs: merged(pb, { showBookmarkCollectionButton: false }),
              expected: { bookmarkVisible: true, bookmarkCollectionVisible: false } },
            { tag: "local-database camera", inputs: merged(pb, { fromLocalDB: true }),
              expected: { bookmarkVisible: false, thumbnailVisible: false, smartSearchVisible: false, playTypeVisible: false } },
            { tag: "no playback right", inputs: { hasPlayback: false },
              expected: { thumbnailVisible: false, smartSearchVisible: false, playTypeVisible: false } },
            { tag: "no live right", inputs: { hasLive: false },
              expected: { playTypeVisible: false, thumbnailVisible: true } },
            { tag: "switches off", inputs: { showThumbnailCtrl: false, showSmartSearch: false, playTypeCtrlVisible: false },
              expected: { thumbnailVisible: false, smartSearchVisible: false, playTypeVisible: false } },
            { tag: "washer live playing", inputs: { cameraSupportsWasher: true },
              expected: { washerVisible: true, washerEnabled: true } },
            { tag: "washer live paused", inputs: { cameraSupportsWasher: true, playState: paused },
              expected: { washerVisible: true, washerEnabled: false } },
            { tag: "washer in playback", inputs: merged(pb, { cameraSupportsWasher: true }),
              expected: { washerVisible: false, washerEnabled: false } },
            { tag: "PTZ camera paused", inputs: { cameraSupportsPTZ: true, playState: paused },
              expected: { ptzVisible: true, ptzEnabled: false } },
            { tag: "area PTZ live", inputs: { pptzAvailable: true },
              expected: { areaPTZVisible: true, areaPTZEnabled: true } },
            { tag: "area PTZ in playback", inputs: merged(pb, { pptzAvailable: true }),
              expected: { areaPTZVisible: false } },
            { tag: "fisheye auto pan layout", inputs: { isFisheye: true, fisheyeLayoutName: "1O3R" },
              expected: { fisheyeAutoPanVisible: true } },
            { tag: "fisheye other layout", inputs: { isFisheye: true, fisheyeLayoutName: "1O" },
              expected: { fisheyeAutoPanVisible: false } },
            { tag: "map binding with controls", inputs: { hasEmapBinding: true },
              expected: { returnToMapVisible: true } },
            { tag: "map binding without controls", inputs: { hasEmapBinding: true, controlsShown: false },
              expected: { returnToMapVisible: false, rowVisible: false } },
            { tag: "row hidden by the PTZ panel", inputs: { buttonsHiddenByPtzPanel: true },
              expected: { rowVisible: false } }
        ]
    }
    function test_availability(data) {
        check(data.inputs, data.expected)
    }

    function test_first_of_row_data() {
        return [
            { tag: "wiper alone", inputs: { cameraSupportsWasher: true },
              expected: { washerFirst: true, snapshotFirst: false, multisensorControlFirst: false } },
            { tag: "wiper after PTZ", inputs: { cameraSupportsWasher: true, cameraSupportsPTZ: true },
              expected: { washerFirst: false } },
            { tag: "wiper after area PTZ", inputs: { cameraSupportsWasher: true, pptzAvailable: true },
              expected: { washerFirst: false, fisheyeControlFirst: false } },
            { tag: "fisheye control alone", inputs: { isFisheye: true },
              expected: { fisheyeControlFirst: true, snapshotFirst: false } },
            { tag: "fisheye control after PTZ", inputs: { isFisheye: true, cameraSupportsPTZ: true },
              expected: { fisheyeControlFirst: false } },
            { tag: "multisensor control alone", inputs: { isMultisensor: true, multisensorStyleEnabled: true },
              expected: { multisensorControlFirst: true, snapshotFirst: false } },
            { tag: "snapshot alone", inputs: {},
              expected: { snapshotFirst: true, washerFirst: true, fisheyeControlFirst: true } },
            { tag: "snapshot after PTZ", inputs: { cameraSupportsPTZ: true },
              expected: { snapshotFirst: false } }
        ]
    }
    function test_first_of_row(data) {
        check(data.inputs, data.expected)
    }

    function test_next_clip_button_only_forward() {
        var logic = check({ isLive: false }, { showNextClipButton: true })
        logic.playDir = KvViewCellPlayDir.backward
        compare(logic.showNextClipButton, false)
    }

    function test_no_data_cover_waits_for_the_delay() {
        var logic = check({ isLive: false, isSync: true, noDataCoverDelay: 1000, codec: "h264" },
                          { noDataCoverVisible: false })
        var cover = Timing.watch(logic, "noDataCoverVisible")
        logic.codec = KvViewCellCodec.dummy
        wait(300)   // well within the delay
        // Real frames in between: the wait starts over.
        var restarted = Date.now()
        logic.codec = "h264"
        logic.codec = KvViewCellCodec.dummy
        tryCompare(logic, "noDataCoverVisible", true, 10000)
        // From the first dummy frame it would show at most 700 ms after the restart.
        compare(cover.changes.length, 1)
        var after = Timing.after(cover, restarted)
        verify(after >= 800, "shown " + after + " ms after the restart")
        compare(logic.digitalZoomVisible, false)
        compare(logic.snapshotEnabled, false)
        compare(logic.bookmarkAddEnabled, false)
        logic.codec = "h264"
        compare(logic.noDataCoverVisible, false)
    }

    function test_no_data_cover_needs_a_synchronised_playback() {
        check({ isLive: false, isSync: false, codec: KvViewCellCodec.dummy }, { noDataCoverVisible: false })
        check({ isLive: false, isSync: true, codec: KvViewCellCodec.dummy }, { noDataCoverVisible: true })
        check({ isLive: true, isSync: true, codec: KvViewCellCodec.dummy }, { noDataCoverVisible: false })
    }
}
