import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvTip"
import "qrc:/Kesl2/KorvQuick/KvSpeechBubble"
import "qrc:/Kesl2/Common/Tooltip"
import "../common"

// Tips, the product's tips, the tip-line composer and the speech bubble.
TestCase {
    id: tc
    name: "Tips"
    width: 600
    height: 400
    visible: true
    when: windowShown

    Component { id: tipComponent; KvTip { arrowX: 200; arrowY: 150 } }
    Component { id: warningComponent; SubstationDisconnectedWarningTip {} }
    Component { id: customizeComponent; CustomizeTip {} }
    Component { id: tooltip2Component; Tooltip2 {} }
    Component { id: bubbleComponent; KvSpeechBubble {} }
    Component { id: targetComponent; Rectangle { width: 60; height: 40 } }
    Component { id: composerComponent; CustomizeTipContentComposer {} }
    Item { id: other; activeFocusOnTab: true; width: 10; height: 10 }

    function test_direction_geometry_data() {
        return [
            { tag: "right", dir: 0, x: function (w, h) { return 207 }, y: function (w, h) { return 150 - h / 2 },
              arrow: Qt.point(-2, -1), rotation: 0 },
            { tag: "up", dir: 1, x: function (w, h) { return 200 - w / 2 }, y: function (w, h) { return 150 - h - 7 },
              arrow: Qt.point(0, 2), rotation: -90 },
            { tag: "left", dir: 2, x: function (w, h) { return 200 - w - 7 }, y: function (w, h) { return 150 - h / 2 },
              arrow: Qt.point(2, -1), rotation: 180 },
            { tag: "down", dir: 3, x: function (w, h) { return 200 - w / 2 }, y: function (w, h) { return 157 },
              arrow: Qt.point(0, -2), rotation: 90 },
            { tag: "none", dir: 4, x: function (w, h) { return 200 }, y: function (w, h) { return 150 },
              arrow: null, rotation: 0 }
        ]
    }
    // arrow: where the arrow's centre lies from the middle of the side facing the spot
    // (x for the left/right sides, y for top/bottom; -1 means the side's middle).
    function test_direction_geometry(data) {
        var tip = createTemporaryObject(tipComponent, tc, { text: "Tip", arrowSpace: 3, arrowDirection: data.dir })
        var w = tip.width, h = tip.height
        compare(tip.x, data.x(w, h))
        compare(tip.y, data.y(w, h))
        var arrow = findChild(tip, "tipArrow")
        compare(arrow.visible, data.arrow !== null)
        if (data.arrow === null)
            return
        compare(arrow.rotation, data.rotation)
        var cx = arrow.x + arrow.width / 2, cy = arrow.y + arrow.height / 2
        if (data.dir === tip.direct.right || data.dir === tip.direct.left) {
            compare(cx, data.dir === tip.direct.right ? -2 : w + 2)
            compare(cy, h / 2)
        } else {
            compare(cx, w / 2)
            compare(cy, data.dir === tip.direct.up ? h + 2 : -2)
        }
    }

    function test_width_follows_the_text_data() {
        return [
            { tag: "short", text: "Short", wide: false },
            { tag: "long", text: "A long tip text that cannot fit on one line of a tip box at all", wide: true }
        ]
    }
    function test_width_follows_the_text(data) {
        var tip = createTemporaryObject(tipComponent, tc, { text: data.text })
        compare(tip.exceedMaxWidth, data.wide)
        if (data.wide) {
            compare(tip.width, 220)
            verify(tip.txtInfo.lineCount > 1)
            verify(tip.height > tip.minHeight)
            compare(tip.height, tip.txtInfo.paintedHeight + 16)
        } else {
            fuzzyCompare(tip.width, tip.txtInfo.implicitWidth + 28, 1)
            compare(tip.txtInfo.lineCount, 1)
            compare(tip.height, Math.max(tip.txtInfo.paintedHeight + 16, 30))
        }
        tip.setVerticalOffset(40)
        compare(tip.height, Math.max(tip.txtInfo.paintedHeight + 40, 30))
    }

    function test_icon_takes_room() {
        var tip = createTemporaryObject(tipComponent, tc, { text: "Icon" })
        var plain = tip.width
        tip.icon.source = "qrc:/Kesl2/img/common/warning.svg"
        tip.icon.width = 16
        fuzzyCompare(tip.width, plain + 16 + 10, 0.5)
        compare(tip.txtInfo.x, 14 + 26)
    }

    function test_hides_after_interval_and_on_focus_loss() {
        var tip = createTemporaryObject(tipComponent, tc, { text: "Bye", visible: false })
        tip.autoDisappearInterval = 30
        tip.show()
        verify(tip.visible)
        tryVerify(function () { return !tip.visible })

        tip.enableAutoDisappear = false
        tip.show()
        wait(60)
        verify(tip.visible)
        tip.forceActiveFocus()
        verify(tip.activeFocus)
        other.forceActiveFocus()
        verify(!tip.visible)
    }

    function test_substation_warning_lines() {
        var tip = createTemporaryObject(warningComponent, tc)
        verify(!tip.visible)
        tip.showWarning(Qt.point(100, 50), ["Station 10", "Station 4"])
        verify(tip.visible)
        compare(tip.text.split("\n"), ["Some sites have been disconnected.", "- Station 10", "- Station 4"])
        compare(tip.arrowX, 110)
        compare(tip.arrowY, 50)
        compare(tip.arrowDirection, tip.direct.right)
    }

    function test_customize_tip_skips_empty_lines() {
        var tip = createTemporaryObject(customizeComponent, tc, { contentList: ["Camera 1", "", "10.0.0.1:80"] })
        verify(!tip.visible)
        tip.visible = true
        compare(tip.getTipContent(), "Camera 1\n10.0.0.1:80")
        var shown = 0
        for (var i = 0; i < 3; ++i) {
            var line = tip.children[0].children[i]
            if (line && line.visible && line.item)
                ++shown
        }
        compare(shown, 2)
        var lineHeight = tip.children[0].children[0].item.height
        verify(lineHeight >= 30)
        tryCompare(tip, "height", 2 * lineHeight)
        tip.autoDisappearTime = 30
        tip.visible = false
        tip.visible = true
        tryVerify(function () { return !tip.visible })
    }

    function test_tooltip2_padding_data() {
        return [
            { tag: "one line", text: "One line", vertical: 0 },
            { tag: "two lines", text: "One\nTwo", vertical: 10 }
        ]
    }
    function test_tooltip2_padding(data) {
        var tip = createTemporaryObject(tooltip2Component, tc, { text: data.text })
        compare(tip.leftPadding, 14)
        compare(tip.rightPadding, 14)
        compare(tip.topPadding, data.vertical)
        compare(tip.bottomPadding, data.vertical)
        compare(tip.delay, 600)
        compare(tip.timeout, 5000)
        verify(tip.width <= 220)
    }

    function test_speech_bubble_places_itself_and_refuses_crossed_ratios() {
        var target = createTemporaryObject(targetComponent, tc)
        var bubble = createTemporaryObject(bubbleComponent, tc, {
            orientation: Qt.AlignLeft, startPoint: Qt.point(100, 200), arrowSize: Qt.size(12, 12),
            arrowPosRatio: 0.5, margins: 8, target: target })
        compare(target.parent, bubble)
        // the bubble lies right of the start point, the pointer at half its height
        compare(bubble.bottomR, Qt.point(100 + 12 + 76, 200 - 56 * 0.5 + 56))
        compare(bubble.x, 100)
        compare(bubble.y, 200 - 28)

        benchControl.clearConsole()
        bubble.connectTopPosRatio = 0.8
        verify(benchControl.consoleMessages().join("\n")
               .indexOf("[ERROR]: connectTopPosRatio cannot larger than connectBottomPosRatio.") >= 0)
        benchControl.clearConsole()
        bubble.connectBottomPosRatio = 0.1
        verify(benchControl.consoleMessages().join("\n")
               .indexOf("[ERROR]: connectBottomPosRatio cannot smaller than connectTopPosRatio.") >= 0)

        bubble.orientation = Qt.AlignRight
        compare(bubble.bottomR, Qt.point(100 - 12, 200 - 28 + 56))
    }

    FixtureMainPanel { id: panel }

    function test_composer_lines_data() {
        return [
            { tag: "logical camera", fn: "getContentFromLogicalTree", model: "logical", id: "LT_23",
              lines: ["S3 Camera 1", "10.0.2.1:", "KORVANE", ""] },
            { tag: "logical folder", fn: "getContentFromLogicalTree", model: "logical", id: "LF_S_1",
              lines: ["Station 1"] },
            { tag: "logical missing", fn: "getContentFromLogicalTree", model: "logical", id: "LT_99", lines: [] },
            { tag: "logical camera with SDK", fn: "getContentFromLogicalTreeWithSDKRef", model: "logical",
              id: "LT_23", lines: ["S3 Camera 1", "10.0.2.1:", "KORVANE", "",
                                   "SDK reference: CID:S_2/S_3/C_1 RID:Loc1"] },
            { tag: "logical input with SDK", fn: "getContentFromLogicalTreeWithSDKRef", model: "logical",
              id: "LT_DI_1", lines: ["C_1 Input 1"] },
            { tag: "device camera", fn: "getContentFromDeviceTree", model: "device", id: "S_1/C_2",
              lines: ["S1 Camera 2", "10.0.1.2:", "KORVANE", ""] },
            { tag: "device station", fn: "getContentFromDeviceTree", model: "device", id: "S_2",
              lines: ["Station 2", "10.0.2.254", ""] },
            { tag: "device removed camera", fn: "getContentFromDeviceTree", model: "device", id: "C_90",
              lines: ["Old Camera 90", "", ""] },
            { tag: "device missing", fn: "getContentFromDeviceTree", model: "device", id: "C_99", lines: [] },
            { tag: "gps", fn: "getContentFromGPSModel", model: "gps", id: "E_1", lines: ["Door controller", "10.0.9.1"] },
            { tag: "gps missing", fn: "getContentFromGPSModel", model: "gps", id: "E_9", lines: [] },
            { tag: "live tree camera", fn: "getContentForLivePlaybackTreeItem", model: "logical", id: "LT_23",
              lines: ["Name\nS3 Camera 1", "IP:Port\n10.0.2.1:", "Model name\n", "Brand\nKORVANE",
                      "Device hierarchy\nRoot Station > Station 2 > Station 3",
                      "SDK reference\nCID:S_2/S_3/C_1 RID:Loc1"] },
            { tag: "live tree folder", fn: "getContentForLivePlaybackTreeItem", model: "logical", id: "LF_dido",
              lines: ["Name\nInputs and outputs"] },
            { tag: "live tree missing", fn: "getContentForLivePlaybackTreeItem", model: "logical", id: "X", lines: [] }
        ]
    }
    function test_composer_lines(data) {
        var models = panel.load("topology")
        var composer = createTemporaryObject(composerComponent, tc)
        var model = data.model === "logical" ? panel.mdLogicalTree
                  : data.model === "device" ? panel.mdStdTopologyModel : models.externalDevice
        compare(composer[data.fn](model, data.id), data.lines)
        panel.unload()
    }

    function test_composer_removed_camera_in_the_logical_tree() {
        var models = panel.load("topology")
        var composer = createTemporaryObject(composerComponent, tc)
        var folder = models.logicalTree.FindItem("LF_S_1", false).getData("childModelRole")
        verify(modelFixture.insertRecord(folder, "logicalTree",
                                         { idRole: "LT_90", cameraNodeIDRole: "C_90", nameRole: "Old Camera 90",
                                           nodeTypeRole: 2, typeRole: 1, camModelRole: "OLD-1" }))
        compare(composer.getContentFromLogicalTree(panel.mdLogicalTree, "LT_90"), ["Old Camera 90", "OLD-1"])
        compare(composer.getContentForLivePlaybackTreeItem(panel.mdLogicalTree, "LT_90"),
                ["Name\nOld Camera 90", "Model name\nOLD-1"])
        panel.unload()
    }
}
