import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvButton/KvIconTextButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvTextButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvRoundCornerButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvCountdownButton"

// Screenshots of the button variants, with the corner pixels of a half-rounded button.
TestCase {
    id: tc
    name: "ButtonFamilyPixels"
    width: 700
    height: 200
    visible: true
    when: windowShown

    Rectangle {
        id: scene
        width: 700
        height: 200
        color: "#ffffff"
        Row {
            x: 20
            y: 20
            spacing: 20
            KvIconTextButton { text: "Icon and text"; iconSource: "qrc:/Kesl2/img/btn_global_add.svg" }
            KvTextButton { text: "A text button with a long text"; maxWidth: 140 }
            KvTextButton { text: "Ok"; minWidth: 120; enabled: false }
            KvCountdownButton { id: countdown; text: "Go"; countdownInterval: 100000 }
        }
        KvRoundCornerButton {
            id: halfRound
            x: 20
            y: 100
            width: 160
            height: 50
            radius: 20
            text: "Left corners"
            roundCornerOrientation: orientation.topLeft | orientation.bottomLeft
        }
        KvRoundCornerButton { x: 220; y: 100; width: 160; height: 50; radius: 20; text: "All corners" }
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

    function test_variants() {
        countdown.startCountdown(10)
        waitForRendering(scene)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("button_variants"))
        var x = halfRound.x, y = halfRound.y, w = halfRound.width, h = halfRound.height
        verify(near(img.pixel(x + 1, y + 1), "#ffffff", 8), "top-left is background")
        verify(near(img.pixel(x + 1, y + h - 2), "#ffffff", 8), "bottom-left is background")
        verify(near(img.pixel(x + w - 1, y), "#3498db", 8), "top-right is fill " + img.pixel(x + w - 1, y))
        verify(near(img.pixel(x + w - 1, y + h - 1), "#3498db", 8), "bottom-right is fill")
        verify(near(img.pixel(x + w / 2, y + 2), "#3498db", 8), "top edge is fill")
    }
}
