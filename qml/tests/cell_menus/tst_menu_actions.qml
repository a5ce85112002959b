import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvViewCell"

// The menus of a real layout panel: opening at the pointer inside the window, entries that act and
// close the menu, the stream sub-menu fed by the camera's resolutions, the display and data
// sub-menus, and where sub-menus open.
MenuTestCase {
    id: tc
    name: "CellMenuActions"

    readonly property var twoStreams: [{ width: 1920, height: 1080 }, { width: 1280, height: 720 }]
    readonly property var threeStreams: twoStreams.concat([{ width: 640, height: 360 }])

    Component { id: focusComponent; Item { width: 10; height: 10; focus: true } }

    // A panel with C_1 playing live in cell 0 and the camera given in cell 1.
    function livePanel(second) {
        var p = makePanel()
        p.playLiveCell(0, "C_1")
        if (second)
            p.playLiveCell(1, second)
        playing(p, second ? [0, 1] : [0])
        return p
    }
    function rightClick(p, index, x, y) {
        var c = cell(p, index)
        // The cells ask for resolutions of their own (automatic stream choice): only the menu's count.
        CameraInformationPlugin.clearCalls()
        mouseClick(c, x, y, Qt.RightButton)
        return menuOf(p)
    }
    function answerResolutions(success, cameraID, relayPath, list) {
        CameraInformationPlugin.emitNow("getCameraResolutionsResp", success, cameraID, relayPath, list)
    }
    function streamMenu(p, menu) {
        hoverEntry(menu, "Viewing quality")
        var sub = subMenuOf(p)
        verify(sub !== null)
        compare(sub.objectName, "resolutionMenu")
        return sub
    }
    function entryTexts(sub) {
        var out = []
        for (var i = 0; i < sub.count; ++i)
            out.push(findChild(sub.entry(i), "resolutionText").text)
        return out
    }

    function test_opens_at_the_pointer_and_selects() {
        var p = livePanel()
        var background = spy(p, "bgClicked")
        var menu = rightClick(p, 2, 60, 40)
        verify(menu !== null)
        compare(p.selectedCellIdx, 2)
        verify(background.count >= 1)
        verify(background.signalArguments[background.count - 1][0] !== null)
        var corner = cell(p, 2).mapToItem(null, 60, 40)
        compare(Qt.point(menu.x, menu.y), corner)
        compare(logicOf(p).menuLoader.getPosition(), corner)
        verify(menu.activeFocus)
    }

    function test_kept_inside_the_window() {
        var p = livePanel()
        var c = cell(p, 3)
        var menu = rightClick(p, 3, c.width - 5, c.height - 5)
        compare(menu.x, testWindow.width - menu.width)
        compare(menu.y, testWindow.height - menu.height)
        verify(menu.x < c.mapToItem(null, c.width - 5, 0).x)
    }

    function test_choosing_acts_and_closes() {
        var p = livePanel("C_2")
        var menu = rightClick(p, 1, 20, 20)
        clickEntry(menu, "Remove")
        tryCompare(logicOf(p).menuLoader, "item", null)
        compare(cell(p, 1).nodeID, "")
        compare(cell(p, 0).nodeID, "C_1")
        menu = rightClick(p, 0, 20, 20)
        clickEntry(menu, "Add a layout")
        tryCompare(logicOf(p).menuLoader, "item", null)
        compare(LayoutManagerPlugin.callsOf("addCustomLayout").length, 1)
    }

    // Whether a saved view exists is the view plug-in's model's count.
    function test_saved_views_offer_replacing() {
        var p = livePanel()
        var menu = rightClick(p, 0, 20, 20)
        verify(!option(menu, "Replace view").show)
        clickEntry(menu, "Snapshot")
        tryCompare(logicOf(p).menuLoader, "item", null)
        ViewManagerPlugin.returns = { getViewModel: modelFixture.build({ kind: "plain", items: [{ idRole: "V_1", nameRole: "Lobby" }] }) }
        menu = rightClick(p, 0, 20, 20)
        verify(option(menu, "Replace view").show)
        verify(option(menu, "Replace view").enabled)
    }

    function test_focus_elsewhere_closes() {
        var p = livePanel()
        var menu = rightClick(p, 0, 20, 20)
        verify(menu.visible)
        var other = createTemporaryObject(focusComponent, tc)
        other.forceActiveFocus()
        tryCompare(logicOf(p).menuLoader, "item", null)
    }

    function test_stream_menu_lists_the_cameras_streams() {
        var p = livePanel("S_2/C_7")
        var menu = rightClick(p, 1, 20, 20)
        compare(CameraInformationPlugin.callsOf("getCameraResolutionsById").map(function (c) { return c.args }),
                [["C_7", "S_2"]])
        // Another camera's answer is not this menu's.
        answerResolutions(true, "C_1", "", threeStreams)
        compare(logicOf(p).subMenuLoader.optionList, [])
        answerResolutions(true, "C_7", "S_2", twoStreams)
        compare(option(menu, "Viewing quality").hintText, "Auto")
        var sub = streamMenu(p, menu)
        compare(entryTexts(sub), ["1. 1920*1080", "2. 1280*720"])
        compare(sub.entry(0).tooltip, "1920*1080")
        compare(sub.entry(1).tooltip, "1280*720")
        verify(sub.autoEntry().checked)
    }

    function test_stream_menu_failed_answer_data() {
        return [
            { tag: "failed", success: false, list: twoStreams },
            { tag: "empty", success: true, list: [] }
        ]
    }
    function test_stream_menu_failed_answer(data) {
        var p = livePanel()
        var menu = rightClick(p, 0, 20, 20)
        answerResolutions(data.success, "C_1", "", data.list)
        var o = option(menu, "Viewing quality")
        verify(o.show)
        verify(!o.enabled)
        verify(!o.hasSubMenu)
        hoverEntry(menu, "Viewing quality")
        compare(subMenuOf(p), null)
    }

    function test_stream_hint_and_automatic_choice() {
        var p = livePanel()
        var c = cell(p, 0)
        c.streamIdx = 3
        verify(c.enableAutoStream)
        var menu = rightClick(p, 0, 20, 20)
        answerResolutions(true, "C_1", "", threeStreams)
        compare(option(menu, "Viewing quality").hintText, "Auto")
        var sub = streamMenu(p, menu)
        verify(sub.autoEntry().checked)
        verify(sub.entry(2).bold)
        verify(!sub.entry(2).checked)
        verify(!sub.entry(0).bold && !sub.entry(1).bold)
        // A chosen stream: its number is the hint and its entry is checked.
        clickEntry(menu, "Snapshot")
        tryCompare(logicOf(p).menuLoader, "item", null)
        c.setStreamID(1)
        verify(!c.enableAutoStream)
        c.streamIdx = 2
        menu = rightClick(p, 0, 20, 20)
        answerResolutions(true, "C_1", "", threeStreams)
        compare(option(menu, "Viewing quality").hintText, "Stream 2")
        sub = streamMenu(p, menu)
        verify(!sub.autoEntry().checked)
        verify(sub.entry(1).checked)
        verify(!sub.entry(1).bold)
    }

    function test_picking_streams() {
        var p = livePanel("S_2/C_7")
        var c = cell(p, 1)
        var menu = rightClick(p, 1, 20, 20)
        answerResolutions(true, "C_7", "S_2", twoStreams)
        var sub = streamMenu(p, menu)
        var picked = spy(logicOf(p).subMenuLoader, "setResolution")
        mouseClick(sub.entry(1))
        compare(picked.count, 1)
        compare(CameraInformationPlugin.callsOf("setCameraStreamID").map(function (x) { return x.args }),
                [["S_2/C_7", "", 1]])
        verify(!c.enableAutoStream)
        tryCompare(logicOf(p).menuLoader, "item", null)
        compare(subMenuOf(p), null)
        // "Auto" stores and sets the automatic choice.
        CameraInformationPlugin.clearCalls()
        menu = rightClick(p, 1, 20, 20)
        answerResolutions(true, "C_7", "S_2", twoStreams)
        sub = streamMenu(p, menu)
        mouseClick(sub.autoEntry())
        compare(CameraInformationPlugin.callsOf("setCameraStreamID").map(function (x) { return x.args }),
                [["S_2/C_7", "", 1000]])
        verify(c.enableAutoStream)
    }

    function test_hover_closes_the_open_sub_menu() {
        var p = livePanel()
        var menu = rightClick(p, 0, 20, 20)
        answerResolutions(true, "C_1", "", twoStreams)
        streamMenu(p, menu)
        hoverEntry(menu, "Snapshot")
        compare(subMenuOf(p), null)
        verify(menu.visible)
        hoverEntry(menu, "Display information")
        compare(subMenuOf(p).objectName, "displayInformationMenu")
        hoverEntry(menu, "Remove all")
        compare(subMenuOf(p), null)
    }

    function test_sub_menu_side() {
        var p = livePanel("C_2")
        // Beside the menu on the right where there is room.
        var menu = rightClick(p, 0, 20, 20)
        answerResolutions(true, "C_1", "", twoStreams)
        var sub = streamMenu(p, menu)
        compare(sub.x, menu.x + menu.width)
        compare(sub.y, menu.y + row(menu, "Viewing quality").y + menu.menuVerticalMarginOffset)
        clickEntry(menu, "Snapshot")
        tryCompare(logicOf(p).menuLoader, "item", null)
        // On the left where the window ends.
        var c = cell(p, 1)
        menu = rightClick(p, 1, c.width - 20, 20)
        answerResolutions(true, "C_2", "", twoStreams)
        sub = streamMenu(p, menu)
        verify(menu.x + menu.width + sub.width > testWindow.width)
        compare(sub.x + sub.width, menu.x)
    }

    function test_display_information_menu_data() {
        return [
            { tag: "this cell", entry: "Show display information", signal: "showDisplayInformationItemClicked" },
            { tag: "all cells", entry: "Show display information on all", signal: "showDisplayInformationToAllItemClicked" },
            { tag: "edit", entry: "Edit display information", signal: "openEditDisplayInformationPanel" }
        ]
    }
    function test_display_information_menu(data) {
        var p = livePanel("C_2")
        ClientSettingsPlugin.showAllCamInfo = false
        cell(p, 0).cameraInfoVisible = true
        cell(p, 1).cameraInfoVisible = true
        var menu = rightClick(p, 0, 20, 20)
        hoverEntry(menu, "Display information")
        var sub = subMenuOf(p)
        compare(option(sub, "Show display information").checked, true)
        compare(option(sub, "Show display information on all").checked, false)
        var loader = logicOf(p).subMenuLoader
        var emitted = spy(loader, data.signal)
        var clicked = spy(loader, "clicked")
        clickEntry(sub, data.entry)
        compare(emitted.count, 1)
        compare(clicked.count, 1)
        tryCompare(logicOf(p).menuLoader, "item", null)
        if (data.tag === "this cell") {
            compare(emitted.signalArguments[0][0], false)
            compare(cell(p, 0).cameraInfoVisible, false)
            compare(cell(p, 1).cameraInfoVisible, true)
        } else if (data.tag === "all cells") {
            compare(emitted.signalArguments[0][0], true)
            verify(p.getAllViewCells().every(function (c) { return c.cameraInfoVisible }))
            compare(ClientSettingsPlugin.showAllCamInfo, true)
        } else {
            tryVerify(function () { return logicOf(p).displaySettingsLoader.item !== null })
            verify(logicOf(p).displaySettingsLoader.item.window.visible)
            logicOf(p).displaySettingsLoader.item.close()
            tryCompare(logicOf(p).displaySettingsLoader, "item", null)
        }
    }

    function test_data_menu() {
        DataIntegratorPlugin.returns = { getDataSourceModel: modelFixture.build({ kind: "dataSource", items: [{ idRole: "DS_1", nameRole: "Plates", cameraIDRole: ["C_1"] }] }) }
        var p = livePanel()
        var menu = rightClick(p, 0, 20, 20)
        hoverEntry(menu, "Data brennix")
        var sub = subMenuOf(p)
        compare(sub.objectName, "dataBrennixOptions")
        compare(option(sub, "Show data").checked, false)
        clickEntry(sub, "Show data")
        compare(cell(p, 0).showExternalData, true)
        compare(LogManagerPlugin.callsOf("addOperationalLog").map(function (c) { return c.args }),
                [["ShowData", [{ param: "true" }, { param: "C_1", type: "camera" }]]])
        compare(DataIntegratorPlugin.callsOf("subscribeLiveExternalData").length, 1)
        tryCompare(logicOf(p).menuLoader, "item", null)
        // Off: written, no new subscription.
        menu = rightClick(p, 0, 20, 20)
        hoverEntry(menu, "Data brennix")
        clickEntry(subMenuOf(p), "Show data")
        compare(cell(p, 0).showExternalData, false)
        compare(LogManagerPlugin.callsOf("addOperationalLog")[1].args[1][0].param, "false")
        compare(DataIntegratorPlugin.callsOf("subscribeLiveExternalData").length, 1)
    }

    function test_playback_cell_opens_the_playback_menu() {
        var p = makePanel()
        p.playbackCell(0, { nodeID: "C_1" }, Date.UTC(2026, 11, 14, 10, 0, 5))
        wait(0)
        fm.advance(200)
        var menu = rightClick(p, 0, 20, 20)
        compare(menu.objectName, "playbackRightClickMenu")
        compare(CameraInformationPlugin.callsOf("getCameraResolutionsById").length, 0)
    }

    function test_standalone_empty_cell_opens_nothing() {
        framework.set("isStandalone", true)
        var p = makePanel()
        compare(rightClick(p, 0, 20, 20), null)
        compare(p.selectedCellIdx, 0)
    }
}
