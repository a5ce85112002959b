import QtQuick 2.15
import QtTest 1.2
import KeslHarness 1.0
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/DeviceGroup/LogicalTree"
import "../common"
import "../common/Pixels.js" as Pixels
import "../layout_panel/PanelSuite.js" as PanelSuite
import "../local_site_e2e/ProbeItems.js" as ProbeItems

// The side panel as drawn: the live side with a filtered tree (medium-weight matches, recording
// marks, joystick numbers, the root's warning), the inputs and outputs, the e-map tree, the search
// side, and the drag picture with its count badge.
TestCase {
    id: tc
    name: "SidePanelPixels"
    width: 900
    height: 760
    visible: true
    when: windowShown

    readonly property var fm: MediaFixture

    FixtureMainPanel { id: mainPanel }
    Rectangle {
        id: scene
        width: 900
        height: 760
        color: "#ffffff"
        LivePlaybackCtrlPanel {
            id: panel
            width: 420
            height: 740
            onChangePanelWidth: width = preferredWidth
            onChangePanelWidthForWiderPanel: width = preferredWidth
        }
    }
    Component {
        id: dragComponent
        DragDeviceTarget { x: 560; y: 120; name: "Dock"; dragNum: 12; maxCell: 9; add: true }
    }
    Component {
        id: dragCountComponent
        DragDeviceTarget { x: 560; y: 220; name: "Dock"; dragNum: 3; maxCell: 9; add: true }
    }

    function initTestCase() {
        var models = PanelSuite.prepare(mainPanel, fm)
        UserManagementPlugin.permissionList = [0, 1, 5, 12, 13, 27]
        // the stations as a tree for the root's warning; a joystick key on Camera 1
        var r = TopologyMgtPlugin.returns
        r.getStandardTopologyModel = mainPanel.mdStdTopologyModel
        TopologyMgtPlugin.returns = r
        verify(mainPanel.decorate(models.logicalTree, { "LT_1": { joystickKeyRole: 7 } }))
        benchControl.loadEMaps("emaps")
        panel.liveSide.deviceGroup.tree.refreshDisconnectedStations()
        mouseMove(scene, 890, 750)
    }
    function cleanupTestCase() {
        TopologyMgtPlugin.returns = {}
        mainPanel.unload()
    }

    function shot(name) {
        benchControl.waitForFrame(scene)
        var image = grabImage(scene)
        image.save(benchControl.screenshotPath(name))
        return image
    }
    function at(image, item, x, y) {
        var p = item.mapToItem(scene, x, y)
        return Pixels.channels(image.pixel(Math.floor(p.x), Math.floor(p.y)))
    }
    function check(got, want, what, step) {
        verify(Pixels.within(got, want, step === undefined ? 6 : step), what + ": " + got + " not " + want)
    }
    // How many pixels of the item's rectangle are near the colour.
    function near(image, item, colour, step) {
        var p = item.mapToItem(scene, 0, 0)
        var n = 0
        for (var y = Math.floor(p.y); y < Math.ceil(p.y + item.height); ++y)
            for (var x = Math.floor(p.x); x < Math.ceil(p.x + item.width); ++x)
                if (Pixels.within(Pixels.channels(image.pixel(x, y)), Pixels.channels(colour), step))
                    ++n
        return n
    }
    // the row the end-to-end probes click, found the same way here
    function delegateNamed(tree, name) { return ProbeItems.treeRow(tree, name) }

    function test_1_live_side_with_a_filtered_tree() {
        var group = panel.liveSide.deviceGroup
        var tree = group.tree
        tree.showJoystickNumbers = true
        group.filterBox.text = "camera 1"
        tryVerify(function () { return delegateNamed(tree, "Camera 1") !== null })
        var image = shot("live_side_filtered")
        // the background is the panel colour
        check(at(image, panel, panel.width - 20, panel.height - 5), Pixels.channels(panel.backgroundColor), "panel")
        // the chosen tab's bar: 2 px of the global colour at the bar's bottom
        var bar = panel.liveSide.controlBar
        var hl = findChild(bar, "liveviewTabHighlight")
        var global = Pixels.channels(bar.globalColor)
        check(at(image, hl, hl.width / 2, 0), global, "highlight top row")
        check(at(image, hl, hl.width / 2, 1), global, "highlight bottom row")
        verify(!Pixels.within(at(image, hl, hl.width / 2, -1), global, 30), "the bar is 2 px high")
        compare(hl.height, 2)

        var cam = delegateNamed(tree, "Camera 1")
        var name = findChild(cam, "liveRowName")
        compare(name.font.weight, Font.Medium)
        // the recording mark: red pixels in its square
        var mark = findChild(cam, "liveRowRecording")
        verify(mark.visible)
        verify(near(image, mark, "#ff3b30", 60) > 10, "recording mark drawn")
        // the joystick key in yellow left of the icon
        var key = findChild(cam, "liveRowJoystickKey")
        verify(key.visible)
        compare(key.text, "7")
        verify(near(image, key, "#f5b800", 60) > 3, "joystick number drawn")
        // the root's warning triangle in yellow
        var root = delegateNamed(tree, "Root Station")
        var warning = findChild(root, "liveRowStationWarning")
        verify(warning.visible)
        verify(near(image, warning, "#f5b800", 40) > 10, "warning drawn")
        group.filterBox.text = ""
        tree.showJoystickNumbers = false
    }

    function test_2_inputs_and_outputs() {
        var model = modelFixture.sortFilterModel(modelFixture.hierarchical(mainPanel.models.logicalTree))
        var r = TopologyMgtPlugin.returns
        r.getLogicalTreeDioSortFilterModel = model
        TopologyMgtPlugin.returns = r
        panel.liveSide.type = LiveviewControlType.ioDevGroup
        tryVerify(function () { return panel.liveSide.ioSection !== null })
        var io = panel.liveSide.ioSection
        tryVerify(function () { return io.tree.__listView.count > 0 })
        var image = shot("dido_section")
        verify(near(image, io.tree, "#ffffff", 30) > 50, "names are written")
        verify(findChild(io, "ioDeviceFilter").visible)
    }

    function test_3_emap_tree() {
        panel.liveSide.type = LiveviewControlType.eMapManagement
        tryVerify(function () { return panel.liveSide.emapSection !== null })
        var section = panel.liveSide.emapSection
        tryVerify(function () { return section.tree.__listView.count > 5 })
        var image = shot("emap_tree")
        verify(near(image, section.tree, "#ffffff", 30) > 50, "map names are written")
        // the highlight moved under the E-Map tab
        var hl = findChild(panel.liveSide.controlBar, "liveviewTabHighlight")
        tryCompare(hl, "x", findChild(panel.liveSide.controlBar, "liveviewTabEMap").x)
        panel.liveSide.type = LiveviewControlType.deviceGroup
    }

    function test_4_search_side() {
        panel.openSearchCtrlPanel()
        tryVerify(function () { return panel.searchSide !== null })
        compare(panel.width, 525)
        var image = shot("search_side")
        var title = findChild(panel.searchSide, "playbackCtrlTitle")
        compare(title.text, "POS search")
        compare(title.font.pixelSize, 18)
        verify(near(image, title, "#ffffff", 40) > 20, "title written")
        panel.openLiveCtrlPanel()
        tryCompare(panel, "width", 420)
    }

    function test_5_drag_pictures() {
        var warn = createTemporaryObject(dragComponent, scene)
        var count = createTemporaryObject(dragCountComponent, scene)
        compare(warn.badgeKind, "warning")
        compare(count.badgeKind, "count")
        var image = shot("drag_pictures")
        var white = [255, 255, 255]
        var border = Pixels.channels("#3498db")
        var mix = function (under, colour, a) { return under.map(function (u, k) { return Math.round(u * (1 - a) + colour[k] * a) }) }
        // the border: "#cc3498db" over the white scene; inside: black at 0.8
        check(at(image, warn, warn.width / 2, 0), mix(white, border, 0.8), "top border")
        check(at(image, warn, warn.width - 1, warn.height / 2), mix(white, border, 0.8), "right border")
        check(at(image, warn, warn.width / 2 + 40, warn.height - 6), mix(white, [0, 0, 0], 0.8), "inside")
        // the badges: the warning's red and the count's hint colour at the top-left corner
        var badge = findChild(warn, "dragDeviceBadge")
        check(at(image, badge, 4, 11), Pixels.channels("#e5484d"), "warning badge", 10)
        var countBadge = findChild(count, "dragDeviceBadge")
        check(at(image, countBadge, 4, 11), Pixels.channels(count.hintColor), "count badge", 10)
        verify(near(image, findChild(warn, "dragDeviceBadgeText"), "#ffffff", 40) > 3, "12 written")
    }
}
