import QtQuick 2.15
import QtQuick.Controls 1.4
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/DeviceGroup"
import "../../../qml/tests/common"

// Typing into the Sources filter over the generated 1,000- and 10,000-camera topologies: per typed
// character the tree collapses, the name filter runs and the tree opens again, until the window
// has drawn the result. The peer, in the same run: the same filter model over the same hierarchical
// view in a bare Quick Controls 1 TreeView with a plain text delegate, collapsed, filtered and
// expanded the same way. Medians over the characters of a few typed texts, interleaved per text;
// printed as "BENCH ..." lines; the goal (within 3x of the peer) is reported, not enforced.
TestCase {
    id: tc
    name: "SidePanelBench"
    width: 800
    height: 900
    visible: true
    when: windowShown

    readonly property var texts: ["camera 1", "s3 cam", "station 7", "zzz", "camera 99"]
    readonly property int rounds: 5

    FixtureMainPanel { id: mainPanel }
    // Flipped at every step, so that each step draws a frame: a character that changes nothing in the
    // tree would otherwise leave the wait for a frame to run out its 5 s.
    Rectangle { id: tick; width: 2; height: 2; color: "black" }
    Component { id: panelComponent; DeviceGroupPanel { width: 380; height: 880 } }
    Component {
        id: peerComponent
        TreeView {
            id: peer
            width: 380
            height: 880
            headerVisible: false
            TableViewColumn { role: "nameRole" }
            itemDelegate: Text { text: styleData.value === undefined ? "" : String(styleData.value); color: "black" }
            function expandEverything() {
                var walk = function (parent) {
                    for (var r = 0; r < model.rowCount(parent); ++r) {
                        var idx = model.index(r, 0, parent)
                        if (model.rowCount(idx) > 0) {
                            expand(idx)
                            walk(idx)
                        }
                    }
                }
                walk(model.index(-1, -1))
            }
            function collapseTop() {
                for (var r = 0; r < model.rowCount(); ++r)
                    collapse(model.index(r, 0))
            }
        }
    }

    function median(list) {
        var s = list.slice().sort(function (a, b) { return a - b })
        return s.length ? s[Math.floor(s.length / 2)] : -1
    }
    function spread(list) {
        return "[" + Math.min.apply(null, list) + " .. " + Math.max.apply(null, list) + "]"
    }
    // ms per character until drawn: `step(text so far)` does the work of one typed character.
    function typeTimed(item, text, step) {
        var out = []
        for (var i = 1; i <= text.length; ++i) {
            var t0 = Date.now()
            step(text.slice(0, i))
            tick.color = tick.color == "#000000" ? "#ffffff" : "#000000"
            // A frame asked for and on screen: waiting for the next frame alone missed one drawn while
            // the step handled events, and timed the wait's whole timeout instead.
            verify(benchControl.drawNow(item), "no frame drawn after typing " + text.slice(0, i))
            out.push(Date.now() - t0)
        }
        step("")
        verify(benchControl.drawNow(item), "no frame drawn after the text was cleared")
        return out
    }

    function test_typing_into_the_sources_filter() {
        var lines = []
        ;["topology_1000", "topology_10000"].forEach(function (variant) {
            var models = mainPanel.load(variant)
            verify(models.logicalTree, variant)
            var hierarchical = modelFixture.hierarchical(models.logicalTree)
            var panel = createTemporaryObject(panelComponent, tc, { mdlogicalTreeFilter: modelFixture.sortFilterModel(hierarchical) })
            var peerModel = modelFixture.sortFilterModel(hierarchical)
            var peer = createTemporaryObject(peerComponent, tc, { x: 400, model: peerModel })
            verify(benchControl.drawNow(panel), "the panel drew no frame")
            peer.expandEverything()
            var mine = [], theirs = []
            for (var round = 0; round < rounds; ++round) {
                texts.forEach(function (text) {
                    mine = mine.concat(typeTimed(panel, text, function (t) { panel.filterBox.text = t }))
                    theirs = theirs.concat(typeTimed(peer, text, function (t) {
                        peer.collapseTop()
                        peerModel.filter(t)
                        peer.expandEverything()
                    }))
                })
            }
            var m = median(mine), p = median(theirs)
            var line = "BENCH sources filter " + variant + " rows=" + hierarchical.rowCount() + " chars=" + mine.length
                       + " ms/char=" + m + " " + spread(mine)
                       + " peer ms/char=" + p + " " + spread(theirs) + " ratio of medians=" + (m / Math.max(p, 1)).toFixed(2)
                       + " goal(3x)=" + (m <= 3 * Math.max(p, 1) ? "met" : "missed")
            console.log(line)
            lines.push(line)
            panel.destroy()
            peer.destroy()
            mainPanel.unload()
        })
        verify(lines.length === 2)
    }
}
