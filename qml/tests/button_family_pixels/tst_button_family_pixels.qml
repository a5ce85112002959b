import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvButton/KvIconTextButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvTextButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvRoundCornerButton"
import "qrc:/Kesl2/KorvQuick/KvButton/KvCountdownButton"
import "qrc:/Kesl2/Common/SlidePanel"
import "qrc:/Kesl2/Common/PageSwitcher"
import "qrc:/Kesl2/Common/Loading"
import "qrc:/Kesl2/Common/SearchingPanel"
import "qrc:/Kesl2/Common/ShowAllDevice"
import "qrc:/Kesl2/Common/Button"
import KExtension.Preferences 1.0
import Kesl2.Items 1.0

// Screenshots of the button variants, with the corner pixels of a half-rounded button.
TestCase {
    id: tc
    name: "ButtonFamilyPixels"
    width: 700
    height: 520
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
        Row {
            x: 420
            y: 110
            spacing: 16
            ToggleButton2 { id: toggleOn; checked: true; toggleDuration: 1 }
            ToggleButton2 { id: toggleOff; toggleDuration: 1 }
            DIDOButton { isDINode: true }
            DIDOButton { isDINode: true; isDigitalTrigger: true }
            DIDOButton { isDONode: true }
            DIDOButton { isDONode: true; isDigitalTrigger: true }
        }
    }

    Rectangle {
        id: panels
        y: 200
        width: 700
        height: 320
        color: "#1e2124"
        clip: true
        SlidePanel { id: slide; width: 220; height: 320; slideDuration: 10 }
        Column {
            x: 260
            y: 20
            spacing: 20
            PageSwitcher { id: pager; totalPage: 5; currentPage: 2 }
            PageIndicator { currentPage: 3; totalPageNumber: 12 }
            Row {
                spacing: 30
                Loading { id: spinner; updateInterval: 100000 }
                SearchingPanel { id: searching; maxSearchCount: 1000; results: 1500 }
            }
            ShowAllDevice {}
        }
    }

    // The spinning rings' arc: clockwise from its start to its end, through 0 when the end comes
    // first (the ring's ends wrap at a full turn); equal ends draw nothing.
    Rectangle {
        id: arcScene
        x: 640
        y: 0
        width: 60
        height: 60
        color: "#ffffff"
        RingArc {
            id: arc
            anchors.fill: parent
            radius: 25
            lineWidth: 4
            color: "#ff0000"
            startAngle: 3 * Math.PI / 2
            endAngle: Math.PI / 2
        }
    }

    function test_ring_arc_runs_clockwise_through_zero() {
        verify(benchControl.drawNow(arcScene), "a frame drawn")
        var img = grabImage(arcScene)
        verify(near(img.pixel(55, 30), "#ff0000", 8), "the right (angle 0) is drawn " + img.pixel(55, 30))
        verify(near(img.pixel(5, 30), "#ffffff", 8), "the left (angle π) is not " + img.pixel(5, 30))
        arc.endAngle = arc.startAngle
        benchControl.waitForFrame(arcScene)
        img = grabImage(arcScene)
        verify(near(img.pixel(55, 30), "#ffffff", 8), "equal ends draw nothing " + img.pixel(55, 30))
        verify(near(img.pixel(30, 5), "#ffffff", 8), "not even a cap at the start " + img.pixel(30, 5))
        arc.endAngle = Math.PI / 2
    }

    function test_panels() {
        slide.open()
        tryCompare(slide, "slideOffset", 0)
        searching.startSearching()
        searching.finishSearching()
        var timer = findChild(spinner, "loadingTimer")
        for (var i = 0; i < 6; ++i)
            timer.triggered()
        benchControl.waitForFrame(panels)
        var img = grabImage(panels)
        img.save(benchControl.screenshotPath("panels_pager_spinner_searching"))
        verify(near(img.pixel(110, 160), "#34393d", 4), "slide panel fill")
        verify(near(img.pixel(240, 160), "#1e2124", 4), "beside the panel")
        verify(pager.visible)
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
        benchControl.waitForFrame(scene)
        var img = grabImage(scene)
        img.save(benchControl.screenshotPath("button_variants"))
        var x = halfRound.x, y = halfRound.y, w = halfRound.width, h = halfRound.height
        verify(near(img.pixel(x + 1, y + 1), "#ffffff", 8), "top-left is background")
        verify(near(img.pixel(x + 1, y + h - 2), "#ffffff", 8), "bottom-left is background")
        verify(near(img.pixel(x + w - 1, y), "#3498db", 8), "top-right is fill " + img.pixel(x + w - 1, y))
        verify(near(img.pixel(x + w - 1, y + h - 1), "#3498db", 8), "bottom-right is fill")
        verify(near(img.pixel(x + w / 2, y + 2), "#3498db", 8), "top edge is fill")
        // the checked switch's knob at the left end, in the theme colour
        var knob = toggleOn.mapToItem(scene, -1 + 7, 6)
        verify(near(img.pixel(knob.x, knob.y), Preferences.settings.style.common.globalColor, 8),
               "knob " + img.pixel(knob.x, knob.y))
        var off = toggleOff.mapToItem(scene, 32 - 14 + 1 + 7, 6)
        verify(near(img.pixel(off.x, off.y), "#616161", 8), "off knob " + img.pixel(off.x, off.y))
    }
}
