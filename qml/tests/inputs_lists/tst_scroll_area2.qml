import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvScrollArea"

// The second scroll area: bars following a list's own scrolling, or an item wrapped in a flickable.
TestCase {
    id: tc
    name: "ScrollArea2"
    width: 600
    height: 500
    visible: true
    when: windowShown

    Component {
        id: listComponent
        KvScrollArea2 {
            width: 200
            height: 300
            horizontalBarPolicy: ScrollBarType.disabled
            ListView {
                objectName: "list"
                model: 100
                delegate: Rectangle { width: 150; height: 30; color: index % 2 ? "#313131" : "#3498db" }
            }
        }
    }
    Component {
        id: itemComponent
        KvScrollArea2 {
            width: 200
            height: 300
            horizontalBarPolicy: ScrollBarType.disabled
            Rectangle { objectName: "plain"; width: 150; height: 900; color: "#3498db" }
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function test_follows_a_list() {
        var a = createTemporaryObject(listComponent, tc)
        var list = findChild(a, "list")
        compare(a.targetContent, list)
        verify(a.verticalBar.visible)
        compare(a.getVerticalBarWidth(), 11)
        compare(list.width, 200 - 11)
        list.contentY = 1500
        fuzzyCompare(a.verticalBar.position, list.visibleArea.yPosition, 1e-9)
        fuzzyCompare(a.verticalBar.pageSize, list.visibleArea.heightRatio, 1e-9)
        a.scrollToYPosition(-10)
        compare(list.contentY, 0)
        var started = createTemporaryObject(spyComponent, tc, { target: a, signalName: "scrollStarted" })
        var ended = createTemporaryObject(spyComponent, tc, { target: a, signalName: "scrollEnded" })
        mouseDrag(list, 50, 250, 0, -150)
        tryCompare(ended, "count", 1)
        compare(started.count, 1)
        verify(list.contentY > 0)
    }

    function test_wraps_a_plain_item() {
        var a = createTemporaryObject(itemComponent, tc)
        var plain = findChild(a, "plain")
        var inner = findChild(a, "scrollArea2Inner")
        compare(a.targetContent, inner)
        verify(inner.visible)
        compare(inner.contentHeight, 900)
        a.scrollToEnd()
        compare(inner.contentY, 600)
        var manipulated = createTemporaryObject(spyComponent, tc, { target: a, signalName: "scrollbarManipulated" })
        mouseClick(a.verticalBar, 5, 10)
        compare(manipulated.count, 1)
        fuzzyCompare(inner.contentY, 10 / a.verticalBar.height * 900, 1)   // the pressed fraction, above the handle
    }
}
