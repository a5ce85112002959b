import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvDragArea"
import "qrc:/Kesl2/Common/DragNDrop"

// Dragging: the drag area's threshold and the picture of dragged devices.
TestCase {
    id: tc
    name: "DragDashes"
    width: 400
    height: 300
    visible: true
    when: windowShown

    KvDragArea { id: area; width: 200; height: 200; dragThreshold: 5 }
    SignalSpy { id: started; target: area; signalName: "dragStarted" }
    SignalSpy { id: moved; target: area; signalName: "dragMoved" }
    SignalSpy { id: finished; target: area; signalName: "dragFinished" }
    SignalSpy { id: clicked; target: area; signalName: "clicked" }
    Component { id: deviceComponent; DragNDropDevice { name: "Camera 1" } }
    Component { id: panelComponent; Item { anchors.fill: parent; DragNDropPanel { objectName: "dragPanel" } } }

    function init() {
        started.clear(); moved.clear(); finished.clear(); clicked.clear()
    }

    function test_small_moves_stay_a_click() {
        mousePress(area, 50, 50)
        mouseMove(area, 53, 52, -1, Qt.LeftButton)
        mouseRelease(area, 53, 52)
        compare(started.count, 0)
        compare(finished.count, 0)
        verify(!area.dragging)
    }

    function test_drag_past_the_threshold() {
        mousePress(area, 50, 50)
        mouseMove(area, 60, 50, -1, Qt.LeftButton)
        verify(area.dragging)
        compare(started.count, 1)
        mouseMove(area, 80, 70, -1, Qt.LeftButton)
        compare(started.count, 1)
        compare(moved.count, 2)
        compare(moved.signalArguments[1][0], 80)
        mouseRelease(area, 80, 70)
        compare(finished.count, 1)
        verify(!area.dragging)
    }

    function test_device_picture_texts_data() {
        return [
            { tag: "one device", props: {}, name: "Camera 1", action: "Add" },
            { tag: "several", props: { dragNum: 3 }, name: "3 devices", action: "Add" },
            { tag: "more than the cells", props: { dragNum: 6, maxCell: 4 }, name: "6 devices", action: "Add 4 of 6" },
            { tag: "swap", props: { swap: true }, name: "Camera 1", action: "Swap" },
            { tag: "nothing to do", props: { add: false }, name: "Camera 1", action: "" }
        ]
    }
    function test_device_picture_texts(data) {
        var d = createTemporaryObject(deviceComponent, tc, data.props)
        compare(findChild(d, "dragName").text, data.name)
        compare(d.actionText, data.action)
        compare(findChild(d, "dragAction").visible, data.action !== "")
        verify(d.width >= 120)
        compare(d.height, 32)
    }

    function test_drag_panel_follows_the_pointer() {
        var host = createTemporaryObject(panelComponent, tc)
        var panel = findChild(host, "dragPanel")
        verify(!panel.visible)
        panel.active = true
        panel.pointer = Qt.point(100, 80)
        verify(panel.visible)
        compare(panel.device.x, 112)
        compare(panel.device.y, 92)
        panel.device.name = "Camera 7"
        compare(findChild(panel, "dragName").text, "Camera 7")
    }
}
