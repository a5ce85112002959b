import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/EMapManagement"
import "qrc:/Kesl2/MainTab/TabContent/LivePlaybackView/LivePlaybackCtrlPanel/Liveview/EMapManagement/EMapTreeModelUtil.js" as Util

// The "E-Map" section over the site's maps: the tree's searches, filtering, double clicks and
// drags of maps and folders onto the video panel.
SideTestCase {
    id: tc
    name: "EMapTree"

    property var fixture: null
    Component { id: sectionComponent; EMapManagement { width: 380; height: 700 } }

    function initMore() {
        fixture = benchControl.loadEMaps("emaps")
        verify(fixture !== null)
        EMapPlugin.clearCalls()
    }
    function makeSection() {
        var s = createTemporaryObject(sectionComponent, tc)
        verify(s !== null)
        tryVerify(function () { return treeNames(s.tree).indexOf("Lobby") >= 0 }, 3000, "opened at start")
        return s
    }
    function treeNames(tree) {
        var out = []
        for (var r = 0; r < tree.__listView.count; ++r)
            out.push(tree.model.data(tree.__model.mapRowToModelIndex(r), 0).name)
        return out
    }

    function test_searches_over_the_whole_tree() {
        var m = fixture.sortFilterModel(tc)
        var lobby = "/Campus/North Building/Floor 1/Lobby"
        var idx = Util.indexFromMapID(m, lobby)
        verify(idx && idx.valid)
        compare(m.data(idx, EMapTreeRoles.mapIDRole), lobby)
        compare(Util.indexFromMapID(m, lobby.toUpperCase()), undefined)
        compare(Util.nameFromMapID(m, lobby), "Lobby")
        compare(Util.nameFromMapID(m, "/Nowhere"), "")
        verify(Util.isEMapItem(m, idx))
        var area = Util.indexFromMapID(m, "/Campus/North Building")
        verify(Util.isEMapFolder(m, area))
        compare(Util.getChildrenEMapID(m, area), ["/Campus/North Building/Floor 1/Lobby",
                                                   "/Campus/North Building/Floor 1/Server Room",
                                                   "/Campus/North Building/Roof"])
    }

    function test_filtering_and_the_not_found_picture() {
        var s = makeSection()
        verify(treeNames(s.tree).indexOf("Online Map") < 0, "the online map is left out")
        verify(s.tree.model.googleMapFilteredOut)
        var noResult = findChild(s, "emapNoResult")
        verify(!noResult.visible)
        s.forceActiveFocus()
        typeText("dock")
        compare(treeNames(s.tree), ["Warehouse", "Loading Dock"])
        typeText("zz")
        compare(s.tree.model.rowCount(), 0)
        verify(!noResult.visible, "shown only after the model reports its change")
        EMapPlugin.emitNow("mapModelChanged")
        verify(noResult.visible)
    }

    function test_double_click_plays_maps_only() {
        var s = makeSection()
        var played = spy(s, "playEMap")
        var row = rowOf(s.tree, "Roof")
        mouseDoubleClickSequence(row, 40, 25)
        compare(played.count, 1)
        compare(played.signalArguments[0][0], "/Campus/North Building/Roof")
        row = rowOf(s.tree, "Warehouse")
        var idx = row.rowStyleData.index
        mouseDoubleClickSequence(row, 40, 25)
        compare(played.count, 1)
        verify(!s.tree.isExpanded(idx), "the first click closed it")
    }

    function dragRow(s, v, name) {
        var row = rowOf(s.tree, name)
        var from = row.mapToItem(tc, 40, 25)
        var to = v.mapToItem(tc, 100, 100)
        mousePress(tc, from.x, from.y)
        ;[Qt.point(from.x + 10, from.y), Qt.point(to.x - 50, to.y), to, Qt.point(to.x + 1, to.y)].forEach(function (pt) {
            mouseMove(tc, pt.x, pt.y)
            wait(0)
        })
        var item = findChildNamed(tc.parent, "emapTreeDragItem")
        verify(item !== null)
        var num = item.dragNum
        mouseRelease(tc, to.x + 1, to.y)
        return num
    }

    function test_drags_of_folders() {
        var v = makeVideo()
        var s = makeSection()
        var replaced = spy(s, "playToReplaceEMap")
        var started = spy(s, "dragStarted"), finished = spy(s, "dragFinished")
        compare(dragRow(s, v, "North Building"), 3)
        compare(replaced.count, 1)
        compare(replaced.signalArguments[0][0].length, 3)
        compare(started.count, 1)
        compare(finished.count, 1)
        tryVerify(function () { return findChildNamed(tc.parent, "emapTreeDragItem") === null })

        verify(fixture.createArea("", "Empty"))
        EMapPlugin.emitNow("mapModelChanged")
        compare(dragRow(s, v, "Empty"), 1)
        compare(replaced.count, 2)
        compare(replaced.signalArguments[1][0], [])
    }
}
