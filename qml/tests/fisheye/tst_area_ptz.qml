import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/ViewCellCoverGroup/ViewCellPPTZWidget"

// Area PTZ on a fisheye cell: when its button exists, what switching it logs and opens, and the
// circle and rectangle drawn with the pointer.
TestCase {
    id: tc
    name: "AreaPTZ"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: sceneComponent
        Item {
            property alias logic: logic
            property alias panel: panel
            property alias buttonLoader: buttonLoader
            width: 400; height: 300
            PPTZControlPanel {
                id: panel
                anchors.fill: parent
            }
            Loader {
                id: buttonLoader
                active: logic.buttonWanted
                sourceComponent: ViewCellPPTZEnableButton {
                    width: 30; height: 30
                    onCheckedChanged: logic.checkedChanged(checked)
                }
            }
            PPTZButtonLogic {
                id: logic
                pptzAvailable: true
                isLive: true
                fisheyeLayoutName: "1O"
                nodeID: "S_2/C_7"
                pptzButtonLoader: buttonLoader
                pptzControlPanel: panel
            }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function init() { LogManagerPlugin.clearCalls() }

    function scene(props) {
        var s = createTemporaryObject(sceneComponent, tc)
        for (var k in (props || {}))
            s.logic[k] = props[k]
        return s
    }
    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }

    function test_button_exists_data() {
        return [
            { tag: "circle", props: {}, want: true },
            { tag: "panorama", props: { fisheyeLayoutName: "1P" }, want: true },
            { tag: "regions", props: { fisheyeLayoutName: "1O3R" }, want: false },
            { tag: "one region", props: { fisheyeLayoutName: "1R" }, want: false },
            { tag: "playback", props: { isLive: false }, want: false },
            { tag: "no PPTZ", props: { pptzAvailable: false }, want: false }
        ]
    }
    function test_button_exists(data) {
        var s = scene(data.props)
        compare(s.buttonLoader.item !== null, data.want)
    }

    // Checking logs and opens the layout's drawing; unchecking logs and closes it.
    function test_switching_data() {
        return [
            { tag: "circle", layout: "1O", drawing: "pptzDrawCircle" },
            { tag: "panorama", layout: "1P", drawing: "pptzDrawRectangle" }
        ]
    }
    function test_switching(data) {
        var s = scene({ fisheyeLayoutName: data.layout })
        var button = s.buttonLoader.item
        compare(button.tooltip.text, "Enable PPTZ")
        mouseClick(button)
        verify(button.checked)
        compare(button.tooltip.text, "Close PPTZ")
        compare(s.panel.item.objectName, data.drawing)
        mouseClick(button)
        compare(s.panel.item, null)
        var calls = LogManagerPlugin.callsOf("addOperationalLog")
        compare(calls.length, 2)
        compare(calls[0].args, ["PPTZControl", [{ param: true }, { param: "S_2/C_7", type: "camera" }]])
        compare(calls[1].args, ["PPTZControl", [{ param: false }, { param: "S_2/C_7", type: "camera" }]])
    }

    // A change of the layout switches it off and takes the drawing away.
    function test_layout_change_switches_off() {
        var s = scene()
        mouseClick(s.buttonLoader.item)
        verify(s.panel.item !== null)
        s.logic.fisheyeLayoutName = "1P"
        compare(s.buttonLoader.item.checked, false)
        compare(s.panel.item, null)
        // A layout without the button: it goes, the drawing stays closed.
        mouseClick(s.buttonLoader.item)
        compare(s.panel.item.objectName, "pptzDrawRectangle")
        s.logic.fisheyeLayoutName = "1R"
        compare(s.buttonLoader.item, null)
        compare(s.panel.item, null)
    }

    // The circle: the press is the centre, the radius the smaller distance; a drag of nothing
    // reports nothing.
    function test_circle_data() {
        return [
            { tag: "down and right", to: [30, 50], want: 30 },
            { tag: "up and left", to: [-40, -25], want: 25 },
            { tag: "no drag", to: [0, 0], want: -1 }
        ]
    }
    function test_circle(data) {
        var s = scene()
        s.panel.drawCircle()
        var done = spy(s.panel, "drawCircleComplete")
        mousePress(s.panel.item, 200, 150)
        mouseMove(s.panel.item, 200 + data.to[0] / 2, 150 + data.to[1] / 2)
        mouseMove(s.panel.item, 200 + data.to[0], 150 + data.to[1])
        mouseRelease(s.panel.item, 200 + data.to[0], 150 + data.to[1])
        compare(done.count, data.want < 0 ? 0 : 1)
        if (data.want < 0)
            return
        compare(done.signalArguments[0][0], Qt.point(200, 150))
        compare(done.signalArguments[0][1], data.want)
        var circle = findChild(s.panel.item, "pptzCircle")
        compare([circle.x, circle.y, circle.width, circle.border.width, String(circle.border.color)],
                [200 - data.want, 150 - data.want, 2 * data.want, 2, "#44a8f6"])
    }

    function test_rectangle_data() {
        return [
            { tag: "up and left", from: [100, 100], to: [40, 180], want: Qt.rect(40, 100, 60, 80) },
            { tag: "down and right", from: [40, 50], to: [140, 100], want: Qt.rect(40, 50, 100, 50) },
            { tag: "no drag", from: [50, 50], to: [50, 50], want: null }
        ]
    }
    function test_rectangle(data) {
        var s = scene({ fisheyeLayoutName: "1P" })
        s.panel.drawRectangle()
        var done = spy(s.panel, "drawRectangleComplete")
        mousePress(s.panel.item, data.from[0], data.from[1])
        mouseMove(s.panel.item, (data.from[0] + data.to[0]) / 2, (data.from[1] + data.to[1]) / 2)
        mouseMove(s.panel.item, data.to[0], data.to[1])
        mouseRelease(s.panel.item, data.to[0], data.to[1])
        compare(done.count, data.want ? 1 : 0)
        if (data.want)
            compare(done.signalArguments[0][0], data.want)
        // A new press starts a new rectangle.
        mousePress(s.panel.item, 300, 200)
        compare(findChild(s.panel.item, "pptzRectangle").visible, false)
        mouseRelease(s.panel.item, 300, 200)
    }
}
