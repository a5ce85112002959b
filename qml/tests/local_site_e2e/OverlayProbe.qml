import QtQuick 2.15
import KeslHarness 1.0
import "qrc:/Kesl2/Common/ViewCell"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/js/Common.js" as Common

// The analytics overlay over a live camera of the site, made in the program's window by the
// remote-control test plug-in: the tile asks the site's camera-proxy plug-in for the camera's rules,
// the media item reads the camera's XML answer, the canvas draws the rule. The probe reports the
// rule shapes and where three points of the line are on the screen; then, for three seconds, the
// stream reports crossings of the line (the site's media server sends no analytics, so they are
// pushed into the media item), and the probe reports the rule's state during them and 2 s after.
Item {
    id: probe
    signal report(string line)
    width: 640
    height: 360

    ViewCell {
        id: tile
        nodeID: "C_1"
        anchors.fill: parent
        DrawMotionCanvas {
            id: overlay
            anchors.fill: parent
            rules: tile.rules
            metadata: tile.metadata
            showSummary: false
        }
    }
    readonly property var canvas: overlay

    // on a later turn: the plug-in listens once the document is made
    Timer {
        running: true
        interval: 0
        onTriggered: {
            tile.play(0) // live
            CameraProxyPlugin.getLiveVcaRules(tile.camId, Common.getRelayPath(tile.nodeID), tile.uid)
            waiting.start()
        }
    }
    // the camera plays with its rule drawn, or the probe reports what it has after 20 s
    Timer {
        id: waiting
        interval: 100
        repeat: true
        property int left: 200
        onTriggered: {
            if ((tile.playState !== KvViewCellPlayState.playing || !canvas || canvas._ruleShapes.length === 0) && --left > 0)
                return
            stop()
            probe.shown()
        }
    }
    function shown() {
        var shapes = canvas._ruleShapes.map(function (r) { return r.kind + ":" + r.name }).join(",")
        var points = [0.25, 0.5, 0.75].map(function (t) {
            // on the first segment of the rule, (0.1, 0.5) to (0.5, 0.55) of the frame
            var p = canvas.mapToGlobal((0.1 + 0.4 * t) * canvas.width, (0.5 + 0.05 * t) * canvas.height)
            return Math.round(p.x) + "," + Math.round(p.y)
        })
        report("overlay camera=" + tile.playState + " rules=[" + shapes + "] line=" + points.join(";"))
        crossings.start()
    }
    function crossingOf(rule) {
        return { "tt:MetadataStream": { "tt:Event": { "wsnt:NotificationMessage": {
            "wsnt:Topic": "tns1:RuleEngine/LineDetector/KRVN_Crossed",
            "wsnt:Message": { "tt:Message": { "tt:Source": { "tt:SimpleItem": { "@Name": "Rule", "@Value": rule } } } } } } } }
    }
    Timer {
        id: crossings
        interval: 300
        repeat: true
        property int left: 10
        onTriggered: {
            if (--left === 0) {
                stop()
                probe.tellCrossing()
                quiet.start()
                return
            }
            MediaFixture.pushStreamData(tile.camId, { metadata: probe.crossingOf(canvas._ruleShapes[0].name) })
        }
    }
    // Whether the rule went to its triggered state while the crossings came (it blinks, so one look at a
    // given moment may fall on its idle half; on a slow machine the first crossing takes a while to show),
    // told once: as soon as it did, or when the crossings end without it; and 2 s after the last one.
    property bool sawTriggered: false
    property bool toldCrossing: false
    function tellCrossing() {
        if (toldCrossing)
            return
        toldCrossing = true
        report("overlay crossing triggered=" + sawTriggered)
    }
    Timer {
        running: crossings.running && !probe.toldCrossing
        interval: 20
        repeat: true
        onTriggered: {
            if (canvas._ruleShapes[0].triggered) {
                probe.sawTriggered = true
                probe.tellCrossing()
            }
        }
    }
    Timer {
        id: quiet
        interval: 2000
        onTriggered: probe.report("overlay quiet triggered=" + canvas._ruleShapes[0].triggered)
    }
}
