import QtQuick 2.15
import QtTest 1.2
import "../live_playback_tab"
import "../common/Pixels.js" as Pixels

// The live and playback tab as drawn: the live side with a 2 x 2 view, the search side with the
// timeline, a tour in full screen and a standalone start with two synchronised cells.
TabTestCase {
    id: tc
    name: "LivePlaybackTabPixels"

    readonly property color toolbarColour: "#1d2023"
    readonly property color background: "#141517"

    function at(hms) { return Date.parse("2026-01-05T" + hms + "Z") }
    function px(image, item, x, y) {
        var p = item.mapToItem(tc, x, y)
        return Pixels.channels(image.pixel(Math.floor(p.x), Math.floor(p.y)))
    }
    function expectNear(got, want, what, step) {
        verify(Pixels.within(got, Pixels.channels(want), step === undefined ? 6 : step), what + ": " + got + " not " + want)
    }
    function expectNot(got, want, what) {
        verify(!Pixels.within(got, Pixels.channels(want), 6), what + ": " + got + " is " + want)
    }
    // The rows of the switcher's highlight bar under the button, from the toolbar's bottom up.
    function barRows(image, tab, button) {
        var rows = 0
        for (var y = 39; y >= 30; --y) {
            var p = px(image, button, button.width / 2, y)
            if (!Pixels.within(p, Pixels.channels(tab.toolbar.switcher.highlightColor), 20))
                break
            ++rows
        }
        return rows
    }

    function test_live_side_with_a_two_by_two_view() {
        var tab = makeTab()
        tab.switchViewTo("V_1")
        tryVerify(function () { return !tab.scaleBar.animationRunning })
        benchControl.waitForFrame(tab)
        var image = grabImage(tc)
        // a 40 px toolbar
        expectNear(px(image, tab, 600, 1), toolbarColour, "toolbar top")
        expectNear(px(image, tab, 600, 39), toolbarColour, "toolbar bottom")
        compare(tab.videoPanel.mapToItem(tab, 0, 0).y, 40)
        // the highlight bar, 2 px, under the live button
        var live = findNamed(tab.toolbar, "btnGoToLiveView")
        compare(barRows(image, tab, live), 2)
        compare(barRows(image, tab, findNamed(tab.toolbar, "btnGoToPlayback")), 0)
        // the tab's background shows in the splitter's gap
        expectNear(px(image, tab, tab.scaleBar.x + 1, tab.videoPanel.y + 100), background, "background")
        // four cells of the view, each a quarter of the panel
        var cells = tab.videoPanel.getAllViewCells()
        compare(cells.length, 4)
        verify(Math.abs(cells[3].mapToItem(tab.videoPanel, 0, 0).x - tab.videoPanel.width / 2) <= 2)
    }

    function test_search_side_with_the_timeline() {
        var tab = makeTab()
        tab.switchToPlayback()
        var loader = findNamed(tab, "timelineLoader")
        tryCompare(loader, "y", tab.height - 140, 2000)
        tryVerify(function () { return !tab.scaleBar.animationRunning })
        benchControl.waitForFrame(tab)
        var image = grabImage(tc)
        compare(barRows(image, tab, findNamed(tab.toolbar, "btnGoToPlayback")), 2)
        compare(barRows(image, tab, findNamed(tab.toolbar, "btnGoToLiveView")), 0)
        // the video panel ends where the timeline begins, 140 px above the bottom
        compare(Math.round(tab.videoPanel.y + tab.videoPanel.height), tab.height - 140)
        // the timeline's scale and texts are drawn there
        var t = tab.timeline
        var bright = Pixels.brightest(image, tc, t, 0, 0, t.width, t.height)
        verify(bright[0] + bright[1] + bright[2] > 450, "timeline drawn: " + bright)
        verify(tab.sidePanel.width >= 525)
    }

    function test_touring_in_full_screen() {
        useViews(defaultViews(), [{ idRole: "T_1", nameRole: "Tour",
                                    viewListRole: [{ viewID: "V_3", viewDuration: 30 }, { viewID: "V_2", viewDuration: 30 }] }])
        var tab = makeTab()
        verify(tab.startTouringById("T_1"))
        tryVerify(function () { return tab.videoPanel.x === 0 && tab.videoPanel.y === 0 })
        benchControl.waitForFrame(tab)
        var image = grabImage(tc)
        // no toolbar, no side panel: the two cells of the view over the whole tab
        expectNot(px(image, tab, 600, 20), toolbarColour, "no toolbar")
        compare(tab.videoPanel.width, tab.width)
        compare(tab.videoPanel.height, tab.height)
        var cells = tab.videoPanel.getAllViewCells()
        compare(cells.length, 2)
        verify(Math.abs(cells[1].mapToItem(tab, 0, 0).x - tab.width / 2) <= 2)
        tab.cancelTouring()
    }

    function test_standalone_start_with_two_synchronised_cells() {
        framework.set("isStandalone", true)
        StandalonePlayerPlugin.locInfo = { "Loc1": { cellIdx: 0 }, "Loc5": { cellIdx: 1 } }
        StandalonePlayerPlugin.recPath = "/media/export"
        StandalonePlayerPlugin.firstFrameTime = at("10:00:05")
        var tab = makeTab()
        tryVerify(function () { return tab.mediator.syncPBGroup && tab.mediator.syncPBGroup.isSync }, 2000)
        tryCompare(findNamed(tab, "timelineLoader"), "y", tab.height - 140, 2000)
        benchControl.waitForFrame(tab)
        var image = grabImage(tc)
        // no toolbar and no side panel in the player: the cells start at the tab's corner
        expectNot(px(image, tab, 600, 20), toolbarColour, "no toolbar")
        compare(tab.videoPanel.x, 0)
        compare(tab.videoPanel.y, 0)
        verify(tab.videoPanel.isSync)
        compare(tab.videoPanel.curLayoutObj.selectedCellIdx, 1)
    }
}
