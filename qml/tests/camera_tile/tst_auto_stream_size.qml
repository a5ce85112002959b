import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/ViewCell/AutoStreamSize"
import "qrc:/Kesl2/Common/ViewCell/AutoStreamSize/AutoStreamSizeControl.js" as AutoStreamSizeControl

// Automatic stream choice: the pure choice table, the request on enabling, on the single view and
// after a burst of resizes, and how answers are taken.
TestCase {
    id: tc
    name: "AutoStreamSize"

    readonly property var three: [{ width: 1920, height: 1080 }, { width: 1280, height: 720 }, { width: 640, height: 360 }]

    Component {
        id: cellComponent
        Item {
            property string nodeID: "S_2/C_7"
            property string uid: "{cell-uid}"
            property bool isLive: true
            property bool isSingleView: false
            property int streamIdx: 1
            width: 640; height: 360
            property alias chooser: chooser
            AutoStreamSize {
                id: chooser
                viewCell: parent
                enabled: false
                bufferTime: 50
            }
        }
    }

    SignalSpy { id: changes; signalName: "changeStream" }

    function makeCell() {
        var c = createTemporaryObject(cellComponent, tc)
        changes.target = c.chooser
        changes.clear()
        CameraInformationPlugin.clearCalls()
        return c
    }
    function requests() { return CameraInformationPlugin.callsOf("getCameraResolutionsById") }

    function test_choice_data() {
        return [
            { tag: "640x360 fits the third", cell: { width: 640, height: 360 }, streams: three, single: false, index: 2 },
            { tag: "800x450: smallest larger", cell: { width: 800, height: 450 }, streams: three, single: false, index: 1 },
            { tag: "2560x1440: the largest", cell: { width: 2560, height: 1440 }, streams: three, single: false, index: 0 },
            { tag: "single view, small cell", cell: { width: 320, height: 180 }, streams: three, single: true, index: 0 },
            { tag: "within 10 %", cell: { width: 1350, height: 780 }, streams: three, single: false, index: 1 },
            { tag: "equal largest: the first", cell: { width: 4000, height: 4000 },
              streams: [{ width: 640, height: 360 }, { width: 1280, height: 720 }, { width: 720, height: 1280 }], single: false, index: 1 },
            { tag: "equal largest in the single view", cell: { width: 10, height: 10 },
              streams: [{ width: 1280, height: 720 }, { width: 720, height: 1280 }], single: true, index: 0 },
            { tag: "no streams", cell: { width: 640, height: 360 }, streams: [], single: false, index: -1 },
            { tag: "no list", cell: { width: 640, height: 360 }, streams: undefined, single: true, index: -1 }
        ]
    }
    function test_choice(data) {
        compare(AutoStreamSizeControl.autoStreamIndex(data.cell, data.streams, data.single), data.index)
    }

    function test_stream_ids() {
        compare(CameraVideoStreamId.invalid, -1)
        compare(CameraVideoStreamId.autoAdjust, 1000)
        var c = makeCell()
        c.streamIdx = 2
        c.chooser.setStreamID(1000)
        verify(c.chooser.enableAutoStream)
        compare(c.chooser.getStreamID(), 1000)
        compare(changes.count, 0)
        c.chooser.setStreamID(2)
        verify(!c.chooser.enableAutoStream)
        compare(changes.count, 1)
        compare(changes.signalArguments[0][0], 2)
        compare(c.chooser.getStreamID(), 1)   // the current 0-based index
    }

    function test_requests() {
        var c = makeCell()
        compare(requests().length, 0)
        c.chooser.enabled = true                // enabling asks once
        compare(requests().length, 1)
        compare(requests()[0].args, ["C_7", "S_2"])
        for (var i = 0; i < 20; ++i)           // a burst of resizes asks once, after it
            c.width = 500 + i
        compare(requests().length, 1)
        tryVerify(function () { return requests().length === 2 }, 3000)
        wait(150)
        compare(requests().length, 2)
        c.width = 700                            // disabled meanwhile: nothing
        c.chooser.enabled = false
        wait(150)
        compare(requests().length, 2)
        c.chooser.enabled = true
        compare(requests().length, 3)
        c.isSingleView = true                    // single view while enabled
        compare(requests().length, 4)
        c.chooser.enabled = false
        c.isSingleView = false
        compare(requests().length, 4)
    }

    function test_answers_data() {
        return [
            { tag: "fits stream 3", success: true, cam: "C_7", relay: "S_2", list: three, enabled: true, emitted: [2] },
            { tag: "failed", success: false, cam: "C_7", relay: "S_2", list: three, enabled: true, emitted: [] },
            { tag: "another camera", success: true, cam: "C_8", relay: "S_2", list: three, enabled: true, emitted: [] },
            { tag: "another relay path", success: true, cam: "C_7", relay: "S_1", list: three, enabled: true, emitted: [] },
            { tag: "while disabled", success: true, cam: "C_7", relay: "S_2", list: three, enabled: false, emitted: [] },
            // A negative choice becomes 0, the stream already playing: nothing to switch.
            { tag: "no streams", success: true, cam: "C_7", relay: "S_2", list: [], enabled: true, emitted: [] },
            { tag: "already the stream", success: true, cam: "C_7", relay: "S_2",
              list: [{ width: 640, height: 360 }], enabled: true, emitted: [] }
        ]
    }
    function test_answers(data) {
        var c = makeCell()
        c.chooser.enabled = data.enabled
        CameraInformationPlugin.emitNow("getCameraResolutionsResp", data.success, data.cam, data.relay, data.list)
        compare(changes.count, data.emitted.length)
        for (var i = 0; i < data.emitted.length; ++i)
            compare(changes.signalArguments[i][0], data.emitted[i])
    }

    function test_default_stream_data() {
        return [
            { tag: "own answer on a live cell", id: "{cell-uid}", live: true, emitted: [2] },
            { tag: "another request", id: "{other}", live: true, emitted: [] },
            { tag: "playback cell", id: "{cell-uid}", live: false, emitted: [] }
        ]
    }
    function test_default_stream(data) {
        var c = makeCell()
        c.isLive = data.live
        c.chooser.switchToDefaultStream()
        var asked = CameraInformationPlugin.callsOf("getCameraStreamID")
        compare(asked.length, 1)
        compare(asked[0].args, ["S_2/C_7", "", "{cell-uid}"])
        CameraInformationPlugin.emitNow("getCameraStreamIDResp", true, data.id, 2)
        compare(changes.count, data.emitted.length)
        if (data.emitted.length)
            verify(!c.chooser.enableAutoStream)
    }
}
