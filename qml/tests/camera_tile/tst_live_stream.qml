import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/Common/ViewCell"

// The stream-number mapping against a media tile on the stand-in.
TestCase {
    id: tc
    name: "LiveStream"

    readonly property var fm: MediaFixture

    Component {
        id: tileComponent
        KvViewCell {
            id: tile
            width: 320; height: 180
            ip: "10.0.0.100"
            username: "admin"
            password: "Adm1n-pass"
            camId: "C_1"
            property alias mapping: mapping
            LiveStream { id: mapping; viewCell: tile }
        }
    }

    function calls(t) {
        return fm.callLog.filter(function (e) { return e.item === findChild(t, "viewCellExt") }).map(function (e) { return e.call })
    }

    function init() {
        fm.manualClock = true
        fm.clearCallLog()
    }

    function test_mapping_data() {
        return [
            { tag: "same stream on a live tile", live: true, index: 0, calls: [], streamIdx: 1 },
            { tag: "stream 2 on a live tile", live: true, index: 1,
              calls: ["DisconnectDataBroker", "Stop", "ConnectDataBroker"], streamIdx: 2 },
            { tag: "stream 2 on a stopped tile", live: false, index: 1, calls: [], streamIdx: 2 }
        ]
    }
    function test_mapping(data) {
        var t = createTemporaryObject(tileComponent, tc)
        if (data.live) {
            t.play(KvViewCellPlayType.live)
            wait(0)
            fm.advance(200)
            compare(t.playState, KvViewCellPlayState.playing)
        }
        fm.clearCallLog()
        t.mapping.setCameraStreamIndex(data.index)
        compare(calls(t), data.calls)
        compare(t.streamIdx, data.streamIdx)
        compare(t.mapping.getCameraStreamIndex(), data.streamIdx - 1)
        if (data.calls.length) {
            var connect = fm.callLog[fm.callLog.length - 1]
            compare(connect.properties.streamList, [2])
            compare(connect.properties.urlList, ["/Media/Live/Normal?camera=C_1&streamindex=2"])
            wait(0)
            fm.advance(200)
            compare(t.resolution, Qt.size(320, 180))   // the fixture's second stream of C_1
        }
    }
}
