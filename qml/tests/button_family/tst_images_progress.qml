import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Image"
import "qrc:/Kesl2/Common/Loading"
import "qrc:/Kesl2/Common/Image/SequenceFrames.js" as SequenceFrames

// Pictures and progress displays.
TestCase {
    id: tc
    name: "ImagesProgress"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: sequenceComponent
        SequenceImage {
            filePathBase: SequenceFrames.searching.base
            fileExtension: SequenceFrames.searching.extension
            lastFrameNumber: SequenceFrames.searching.frames.length
            interval: 100000
        }
    }
    Component { id: circleComponent; ProgressCircle {} }
    Component { id: notFoundComponent; Item { width: 200; height: 300; ImageNotFound { objectName: "nf" } } }
    SignalSpy { id: stoppedSpy; signalName: "stopped" }

    function timerOf(item) {
        for (var i = 0; i < item.data.length; ++i)
            if (item.data[i].interval === 100000)
                return item.data[i]
        return null
    }

    function test_sequence_walks_its_frames_data() {
        return [{ tag: "once", repeat: false }, { tag: "repeating", repeat: true }]
    }
    function test_sequence_walks_its_frames(data) {
        var s = createTemporaryObject(sequenceComponent, tc, { repeat: data.repeat })
        stoppedSpy.clear()
        stoppedSpy.target = s
        var timer = timerOf(s)
        s.restart()
        verify(timer.running)
        compare(s.frame, 1)
        for (var n = 2; n <= 4; ++n) {
            timer.triggered()
            compare(s.frame, n)
            compare(String(s.source), SequenceFrames.searching.frames[n - 1])
            compare(s.status, Image.Ready)
        }
        timer.triggered()
        if (data.repeat) {
            compare(s.frame, 1)
            compare(stoppedSpy.count, 0)
            verify(timer.running)
        } else {
            compare(s.frame, 4)
            compare(stoppedSpy.count, 1)
            verify(!timer.running)
        }
        s.stop()
        verify(!timer.running)
    }

    function test_progress_circle_values_data() {
        return [
            { tag: "middle", value: 42, current: 42 },
            { tag: "below", value: -5, current: 0 },
            { tag: "above", value: 150, current: 100 },
            { tag: "not a number", value: "x", current: 0 }
        ]
    }
    function test_progress_circle_values(data) {
        var c = createTemporaryObject(circleComponent, tc)
        c.setCurrent(data.value)
        compare(c.current, data.current)
        compare(findChild(c, "progressText").text, data.current + "%")
    }

    function test_not_found_picture() {
        var host = createTemporaryObject(notFoundComponent, tc)
        var nf = findChild(host, "nf")
        verify(!nf.visible)
        nf.show = true
        verify(nf.visible)
        compare(nf.y, 300 * 0.3)
        tryCompare(nf, "status", Image.Ready)
    }
}
