import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvButton"
import "qrc:/Kesl2/KorvQuick/KvTip"
import "qrc:/Kesl2/KorvQuick/KvSpeechBubble"
import "qrc:/Kesl2/Common/Tooltip"
import "../common"

// Screenshots of the buttons in each state, the tips and the speech bubble, with colour checks at
// known places.
TestCase {
    id: tc
    name: "ButtonsPixels"
    width: 900
    height: 600
    visible: true
    when: windowShown

    Rectangle { anchors.fill: parent; color: "#ffffff" }

    Row {
        id: buttons
        x: 20
        y: 20
        spacing: 20
        KvButton { id: normal; objectName: "normal"; width: 100; height: 36; text: "" }
        KvButton { id: hovered; objectName: "hovered"; width: 100; height: 36 }
        KvButton { id: pressed; objectName: "pressed"; width: 100; height: 36 }
        KvButton { id: disabled; objectName: "disabled"; width: 100; height: 36; enabled: false }
        KvButton { id: focused; objectName: "focused"; width: 100; height: 36; activeFocusOnTab: true }
    }
    Item { id: tabStart; activeFocusOnTab: true; width: 1; height: 1 }

    function save(image, name) {
        image.save(benchControl.screenshotPath(name))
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
    function brightness(c) {
        var ch = channels(c)
        return ch[0] + ch[1] + ch[2]
    }

    // TestCase.grabImage(item) crops at the item's own x and y, right only for children of the
    // test case itself: buttons in the row are read from a grab of the whole test case.
    function pixelOf(b, x, y) {
        var p = b.mapToItem(tc, x, y)
        return grabImage(tc).pixel(p.x, p.y)
    }
    function centre(b) { return pixelOf(b, b.width / 2, b.height / 2) }

    function test_1_button_states() {
        benchControl.waitForFrame(buttons)
        var plain = centre(normal)
        verify(near(plain, "#3498db", 2), plain)
        save(grabImage(buttons), "buttons_normal")

        mouseMove(hovered, 50, 18)
        tryVerify(function () { return hovered.isForegroundVisible() })
        benchControl.waitForFrame(buttons)
        var lit = centre(hovered)
        verify(brightness(lit) > brightness(plain) + 20, lit)
        save(grabImage(buttons), "buttons_second_hovered")

        mouseMove(pressed, 50, 18)
        mousePress(pressed, 50, 18)
        benchControl.waitForFrame(buttons)
        var dark = centre(pressed)
        verify(brightness(dark) < brightness(plain) - 20, dark)
        save(grabImage(buttons), "buttons_third_pressed")
        mouseRelease(pressed, 50, 18)

        mouseMove(disabled, 50, 18)
        benchControl.waitForFrame(buttons)
        // 30 % of a 30 % black over white: a light grey, the same with the pointer on it
        var off = centre(disabled)
        verify(near(off, "#e8e8e8", 6), off)
        save(grabImage(buttons), "buttons_fourth_disabled_under_pointer")

        tabStart.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        verify(focused.activeFocus)
        mouseMove(tc, 600, 500)
        benchControl.waitForFrame(buttons)
        verify(near(pixelOf(focused, 0, 18), "#fed104", 2), pixelOf(focused, 0, 18))
        verify(near(pixelOf(focused, 1, 18), "#fed104", 2))
        verify(near(pixelOf(focused, 50, 0), "#fed104", 2))
        verify(near(pixelOf(focused, 3, 18), "#3498db", 2))
        // the others have no frame
        verify(near(pixelOf(normal, 1, 18), "#3498db", 2))
        save(grabImage(buttons), "buttons_fifth_keyboard_focused")
    }

    Item {
        id: tipArea
        x: 20
        y: 80
        width: 860
        height: 220
        Repeater {
            id: tips
            model: 5
            KvTip {
                // right, up, left, down, none around five spots
                arrowX: 90 + index * 170
                arrowY: 110
                arrowSpace: 3
                arrowDirection: index
                enableAutoDisappear: false
                text: ["Right", "Up", "Left", "Down", "None"][index]
            }
        }
        Repeater {
            model: 5
            Rectangle { x: 88 + index * 170; y: 108; width: 5; height: 5; color: "#e74c3c" }
        }
    }

    function test_2_tip_directions() {
        verify(benchControl.drawNow(tipArea), "a frame drawn")
        var img = grabImage(tipArea)
        save(img, "tips_directions")
        for (var i = 0; i < 5; ++i) {
            var t = tips.itemAt(i)
            // the box colour inside the border, the border itself
            verify(near(img.pixel(t.x + t.width - 4, t.y + 3), "#fcfcb2", 2), "box " + i)
            verify(near(img.pixel(t.x, t.y + t.height / 2), "#3e3333", 40), "border " + i)
        }
        // the arrow of "up" lies under the box, pointing down at the spot
        var up = tips.itemAt(1)
        verify(near(img.pixel(up.arrowX, up.y + up.height + 1), "#fcfcb2", 8))
        var right = tips.itemAt(0)
        verify(near(img.pixel(right.x - 2, right.arrowY), "#fcfcb2", 8))
    }

    FixtureMainPanel { id: panel }

    Item {
        id: productArea
        x: 20
        y: 320
        width: 860
        height: 260
        Tooltip { id: productTip; x: 0; y: 0; text: "Product tip"; enableAutoDisappear: false }
        WarningTip { id: warningTip; arrowX: 10; arrowY: 80; text: "Warning tip"; enableAutoDisappear: false }
        LightWarningTip { id: lightTip; arrowX: 10; arrowY: 130; text: "Light warning"; enableAutoDisappear: false }
        SubstationDisconnectedWarningTip { id: siteTip; enableAutoDisappear: false }
        CustomizeTip { id: customTip; x: 470; y: 0; autoDisappearTime: 600000 }
        Rectangle {
            id: bubbleHost
            x: 600
            y: 120
            width: 250
            height: 130
            color: "#34393d"
            KvSpeechBubble {
                id: bubble
                orientation: Qt.AlignLeft
                startPoint: Qt.point(10, 60)
                arrowSize: Qt.size(14, 14)
                arrowPosRatio: 0.5
                connectTopPosRatio: 0.35
                connectBottomPosRatio: 0.65
                target: Text { text: "Speech bubble"; font.pixelSize: 14; color: "#262a33" }
            }
        }
    }

    function test_3_product_tips_and_bubble() {
        panel.load("topology")
        warningTip.show()
        lightTip.show()
        siteTip.showWarning(Qt.point(200, 60), ["Station 10", "Station 4"])
        var composer = Qt.createQmlObject("import \"qrc:/Kesl2/Common/Tooltip\"; CustomizeTipContentComposer {}", tc)
        customTip.contentList = composer.getContentFromLogicalTree(panel.mdLogicalTree, "LT_23")
        compare(customTip.contentList.length, 4)
        customTip.visible = true
        benchControl.waitForFrame(productArea)
        var img = grabImage(productArea)
        save(img, "product_tips")

        verify(near(img.pixel(productTip.width - 4, 3), "#fcfcb2", 2))
        verify(near(img.pixel(warningTip.x + warningTip.width - 4, warningTip.y + 3), "#f5a623", 2))
        verify(near(img.pixel(siteTip.x + siteTip.width - 4, siteTip.y + 3), "#f5a623", 2))
        verify(siteTip.height > 3 * 14)
        verify(near(img.pixel(customTip.x + customTip.width - 4, customTip.y + 3), "#fcfcb2", 2))
        // the bubble's inside beside the text, the host colour outside its corner
        var bx = bubbleHost.x + bubble.x, by = bubbleHost.y + bubble.y
        verify(near(img.pixel(bx + 14 + 4, by + 4), "#fcfcb2", 8), img.pixel(bx + 14 + 4, by + 4))
        verify(near(img.pixel(bx + 3, by + 3), "#34393d", 8))
        save(grabImage(bubbleHost), "speech_bubble")
        composer.destroy()
        panel.unload()
    }
}
