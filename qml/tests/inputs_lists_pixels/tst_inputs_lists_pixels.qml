import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvInputBox"
import "qrc:/Kesl2/KorvQuick/KvScrollArea"
import "qrc:/Kesl2/Common/InputBox"
import "qrc:/Kesl2/Common/TextArea"
import "qrc:/Kesl2/KorvQuick/KvSelectionList"
import "qrc:/Kesl2/KorvQuick/KvListGroupView"

// Screenshots of the input boxes (hint, text, focus frame), a number box with its buttons, a text
// area with its bar and the scroll area in its three policies.
TestCase {
    id: tc
    name: "InputsListsPixels"
    width: 760
    height: 740
    visible: true
    when: windowShown

    Rectangle {
        id: scene
        width: 760
        height: 740
        color: "#1e2124"
        Column {
            x: 20
            y: 20
            spacing: 16
            KvInputBox { id: hinted; hintText: "Hint while empty" }
            KvInputBox { id: filled; text: "Some text" }
            KvInputBox { id: focused; text: "Focused"; selectAllWhenFocus: false }
            Item { width: 1; height: 14 }
            NumberInputBox { id: number; text: "7"; maxNumber: 10; selectAllWhenFocus: false }
            Item { width: 1; height: 14 }
            TextArea {
                id: area
                width: 200
                height: 70
                text: "A text area with more lines than it can show at once, so that its bar appears at the right side."
            }
        }
        Row {
            x: 300
            y: 20
            spacing: 20
            Repeater {
                model: [ScrollBarType.auto, ScrollBarType.enabled, ScrollBarType.disabled]
                KvScrollArea {
                    width: 130
                    height: 200
                    color: "#2a2d31"
                    verticalBarPolicy: modelData
                    horizontalBarPolicy: ScrollBarType.disabled
                    Column {
                        Repeater {
                            model: 12
                            Rectangle { width: 110; height: 28; color: index % 2 ? "#313131" : "#3498db" }
                        }
                    }
                }
            }
        }
    }

    KvSelectionList {
        id: selection
        x: 20
        y: 470
        width: 200
        height: 250
        singleSelectMode: false
        maxSelectAmount: 3
    }
    KvListGroupView {
        id: grouped
        x: 300
        y: 470
        width: 440
        height: 250
        groupList: [Group { title: "Name"; displayRole: "nameRole" }]
    }

    function channels(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function near(c, expected, step) {
        var a = channels(c), e = channels(Qt.lighter(expected, 1.0))
        for (var i = 0; i < 3; ++i)
            if (Math.abs(a[i] - e[i]) > step)
                return false
        return true
    }

    function test_list_and_groups() {
        var items = []
        for (var i = 1; i <= 12; ++i)
            items.push({ idRole: String(i), nameRole: "Camera " + i })
        selection.model = modelFixture.build({ kind: "plain", items: items })
        selection.setSelectIDList(["2", "4"])
        grouped.groupModel = modelFixture.build({ kind: "tree", items: [
            { idRole: "g1", nameRole: "Entrance", children: { items: [{ idRole: "m1", nameRole: "Door" },
                                                                     { idRole: "m2", nameRole: "Lobby" }] } },
            { idRole: "g2", nameRole: "Parking", children: { items: [{ idRole: "m3", nameRole: "Gate" },
                                                                    { idRole: "m4", nameRole: "Ramp" },
                                                                    { idRole: "m5", nameRole: "Exit" }] } }] })
        grouped.selectItem(1, 1)
        tryVerify(function () { return selection.listInfo.itemAtIndex(3) !== null })
        benchControl.waitForFrame(scene)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("selection_list_and_groups"))
        var at = function (item, x, y) {
            var p = item.mapToItem(scene, x, y)
            return img.pixel(p.x, p.y)
        }
        var rowAt = function (r) { return selection.listInfo.itemAtIndex(r) }
        verify(near(at(rowAt(1), 150, 15), "#3498db", 4), at(rowAt(1), 150, 15))
        verify(near(at(rowAt(3), 150, 15), "#3498db", 4))
        verify(near(at(rowAt(2), 150, 15), "#313131", 4), at(rowAt(2), 150, 15))
        verify(near(at(rowAt(0), 150, 15), "#313131", 4))
    }

    function test_boxes_and_scroll_areas() {
        number.inputBoxTxtInfo.forceActiveFocus()
        verify(findChild(number, "numberIncrease").visible)
        benchControl.waitForFrame(scene)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("number_box_focused"))
        focused.inputBoxTxtInfo.forceActiveFocus()
        benchControl.waitForFrame(scene)
        img = grabImage(scene)
        img.save(benchControl.screenshotPath("inputs_and_scroll_areas"))
        var at = function (item, x, y) {
            var p = item.mapToItem(scene, x, y)
            return img.pixel(p.x, p.y)
        }
        // the focus frame in the appearance default, the box white inside
        verify(near(at(focused, 100, 0), "#f1c40f", 8), at(focused, 100, 0))
        verify(near(at(focused, 0, 15), "#f1c40f", 8), at(focused, 0, 15))
        verify(near(at(filled, 150, 4), "#ffffff", 4), at(filled, 150, 4))
        verify(!near(at(filled, 100, 0), "#f1c40f", 40))
        verify(findChild(hinted, "inputHint").visible)
        verify(findChild(area, "textAreaScrollBar").visible)
    }
}
