import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/SearchCriteria"

// The divider of the search criteria panels, dragged by the pointer: it stops at a quarter and at
// three quarters of its parent's height however far the pointer goes, and a resized parent keeps
// the share it was left at.
TestCase {
    id: tc
    name: "CriteriaDivider"
    width: 300
    height: 500
    visible: true
    when: windowShown

    Component {
        id: panelComponent
        Item {
            property alias divider: divider
            y: 50
            width: 300
            height: 400
            CriteriaDivider {
                id: divider
                objectName: "criteriaDivider"
                share: 0.4
            }
        }
    }

    // the pointer goes down on the divider and moves by dy in steps, in the parent's frame (the
    // divider moves under it)
    function drag(panel, dy) {
        var x = 150
        var y = panel.divider.y + 3
        mousePress(panel, x, y)
        var steps = 5
        for (var i = 1; i <= steps; ++i)
            mouseMove(panel, x, y + dy * i / steps, -1, Qt.LeftButton)
        mouseRelease(panel, x, y + dy)
    }

    function test_drag_and_resize_data() {
        return [
            { tag: "far above the upper limit", dy: -150, y: 100, resizedY: 150 },
            { tag: "far below the lower limit", dy: 200, y: 300, resizedY: 450 },
            { tag: "within the limits", dy: 30, y: 190, resizedY: 285 },
            { tag: "not moved", dy: 0, y: 160, resizedY: 240 }
        ]
    }
    function test_drag_and_resize(data) {
        var panel = createTemporaryObject(panelComponent, tc)
        var divider = panel.divider
        compare(divider.y, 160)
        compare(divider.minimumY, 100)
        compare(divider.maximumY, 300)
        compare(divider.width, 300)
        compare(divider.dragArea.objectName, "criteriaDividerArea")
        if (data.dy !== 0)
            drag(panel, data.dy)
        compare(divider.y, data.y)
        panel.height = 600
        compare(divider.y, data.resizedY)
        panel.height = 400
        compare(divider.y, data.y)
    }
}
