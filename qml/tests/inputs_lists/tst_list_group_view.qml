import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/KorvQuick/KvListGroupView"
import "qrc:/Kesl2/Common/ListGroupView"

// The grouped view over a grouped model of the fixture builder: group rows whose child models hold
// the members.
TestCase {
    id: tc
    name: "ListGroupView"
    width: 500
    height: 600
    visible: true
    when: windowShown

    function groupedModel() {
        return modelFixture.build({ kind: "tree", items: [
            { idRole: "g1", nameRole: "entrance", children: { items: [
                { idRole: "m1", nameRole: "Door camera", typeRole: 1 },
                { idRole: "m2", nameRole: "Lobby camera", typeRole: 2 } ] } },
            { idRole: "g2", nameRole: "parking", children: { items: [
                { idRole: "m3", nameRole: "Gate camera", typeRole: 1 },
                { idRole: "m4", nameRole: "Ramp camera", typeRole: 2 },
                { idRole: "m5", nameRole: "Exit camera", typeRole: 1 } ] } }
        ] })
    }

    Component {
        id: viewComponent
        ListGroupView {
            width: 480
            height: 560
            hdlrGroupTitleDisplayFunc: function (value) { return "Site: " + value }
            groupList: [
                Group { title: "Name"; displayRole: "nameRole" },
                Group { title: "Id"; displayRole: "idRole"; size: Qt.size(80, 30) }
            ]
        }
    }
    Component { id: spyComponent; SignalSpy {} }

    function make() {
        var v = createTemporaryObject(viewComponent, tc)
        v.groupModel = groupedModel()
        tryVerify(function () { return findChild(v, "tile_1_2") !== null })
        return v
    }

    function test_titles_and_tiles() {
        var v = make()
        compare(findChild(v, "groupTitle_0").text, "Site: entrance")
        compare(findChild(v, "groupTitle_1").text, "Site: parking")
        verify(findChild(v, "tile_0_1") !== null)
        verify(findChild(v, "tile_0_2") === null)
    }

    function test_sorting_bar() {
        var v = make()
        var spy = createTemporaryObject(spyComponent, tc, { target: v, signalName: "groupCtrlBarClicked" })
        compare(v.getCurrentSortingInfo(), { ascending: true, roleName: "nameRole" })
        mouseClick(findChild(v, "groupCtrl_1"))
        compare(spy.count, 1)
        compare(Array.prototype.slice.call(spy.signalArguments[0]), ["Id", "idRole", true])
        compare(v.getCurrentSortingInfo(), { ascending: true, roleName: "idRole" })
        mouseClick(findChild(v, "groupCtrl_1"))
        compare(spy.signalArguments[1][2], false)
        compare(v.getCurrentSortingInfo().ascending, false)
        v.setSortingType(0, false)
        compare(v.getCurrentSortingInfo(), { ascending: false, roleName: "nameRole" })
    }

    function test_selection_group_by_group() {
        var v = make()
        v.selectItem(1, 2)
        v.selectItem(0, 1)
        v.selectItem(1, 0)
        compare(v.getSelectedIDRoleList(), ["m2", "m3", "m5"])
        verify(findChild(findChild(v, "tile_1_2"), "tileCover").visible)
        v.deselectItem(1, 2)
        compare(v.getSelectedIDRoleList(), ["m2", "m3"])
        v.clearAllSelection()
        compare(v.getSelectedIDRoleList(), [])
        verify(!findChild(findChild(v, "tile_0_1"), "tileCover").visible)
    }

    function test_enable_func_disables_tiles() {
        var v = make()
        v.enableRoleName = "typeRole"
        v.enableFunc = function (member, role) { return member[role] === 1 }
        verify(findChild(v, "tile_0_0").enabled)
        verify(!findChild(v, "tile_0_1").enabled)
        verify(!findChild(v, "tile_1_1").enabled)
    }

    function test_member_added_shows_as_tile() {
        var v = make()
        var members = v.groupModel.FindItem("g1", false).getData("childModelRole")
        verify(modelFixture.insertRecord(members, "tree", { idRole: "m6", nameRole: "New camera" }))
        tryVerify(function () { return findChild(v, "tile_0_2") !== null })
    }

    function test_tile_click_reports_group_and_column() {
        var v = make()
        var spy = createTemporaryObject(spyComponent, tc, { target: v, signalName: "itemClicked" })
        mouseClick(findChild(v, "tile_1_1"))
        compare(spy.count, 1)
        compare(spy.signalArguments[0][4], 1)
        compare(spy.signalArguments[0][5], 1)
        compare(spy.signalArguments[0][1].idRole, "m4")
    }
    // The grouped view of a camera list made by the tree model itself, grouped by camera type.
    function cameraGroups() {
        var cameras = modelFixture.build({ kind: "camera", items: [
            { idRole: "C_1", nameRole: "Door camera", typeRole: 1 },
            { idRole: "C_2", nameRole: "Lobby camera", typeRole: 2 },
            { idRole: "C_3", nameRole: "Gate camera", typeRole: 1 } ] })
        return { cameras: cameras, groups: cameras.GetGroupModel("typeRole") }
    }

    function test_tree_model_grouped_view_data() {
        return [
            { tag: "groups and tiles", check: "tiles" },
            { tag: "selection group by group", check: "selection" },
            { tag: "camera added to the list", check: "added" }
        ]
    }

    function test_tree_model_grouped_view(data) {
        var m = cameraGroups()
        var v = createTemporaryObject(viewComponent, tc)
        v.groupModel = m.groups
        tryVerify(function () { return findChild(v, "tile_0_1") !== null })
        compare(findChild(v, "groupTitle_0").text, "Site: 1")
        compare(findChild(v, "groupTitle_1").text, "Site: 2")
        verify(findChild(v, "tile_1_0") !== null)
        verify(findChild(v, "tile_1_1") === null)
        if (data.check === "selection") {
            v.selectItem(1, 0)
            v.selectItem(0, 1)
            compare(v.getSelectedIDRoleList(), ["C_3", "C_2"])
        } else if (data.check === "added") {
            verify(modelFixture.insertRecord(m.cameras, "camera", { idRole: "C_4", nameRole: "Ramp camera", typeRole: 2 }))
            tryVerify(function () { return findChild(v, "tile_1_1") !== null })
            compare(findChild(v, "tile_1_1").record.idRole, "C_4")
        }
    }
}
