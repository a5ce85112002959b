import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/MainTab/TabContent/AlarmView"

// The alarm tab remembers its layout per user, while the layout still exists.
TestCase {
    id: tc
    name: "AlarmView"
    width: 400
    height: 300
    visible: true
    when: windowShown

    // Stored alarm layouts per user name.
    property var stored: ({})

    Component { id: viewComponent; AlarmView { width: 400; height: 300 } }
    Component {
        id: modelComponent
        AlarmViewModel {
            property var got: []
            onDefaultLayoutChanged: got = [cellNumber, cellRect, layoutId]
        }
    }

    // A layout model of the layout-manager plug-in holding the given ids.
    function layoutModel(ids) {
        return { FindItem: function (id, recursive) { return ids.indexOf(id) >= 0 ? { id: id } : null } }
    }

    function init() {
        stored = {
            alice: { layoutId: "L_4", cellnumber: 4, cellRect: [[0, 0, .5, .5], [.5, 0, .5, .5], [0, .5, .5, .5], [.5, .5, .5, .5]] },
            bob: { layoutId: "C_2", cellnumber: 2, cellRect: [[0, 0, .5, 1], [.5, 0, .5, 1]] },
            carol: { layoutId: "C_gone", cellnumber: 2, cellRect: [[0, 0, .5, 1], [.5, 0, .5, 1]] }
        }
        ClientSettingsPlugin.returns = {
            alarmLayoutSetting: function (u) { return tc.stored[u] ? JSON.parse(JSON.stringify(tc.stored[u])) : null },
            setAlarmLayoutSetting: function (u, s) { var m = tc.stored; m[u] = JSON.parse(JSON.stringify(s)); tc.stored = m }
        }
        LayoutManagerPlugin.returns = { getLayoutModel: layoutModel(["L_1", "L_4"]), getCustomLayoutModel: layoutModel(["C_2"]) }
    }

    function test_stored_layout_data() {
        return [
            { tag: "built-in layout", user: "alice", expect: [4, "L_4"] },
            { tag: "custom layout", user: "bob", expect: [2, "C_2"] },
            { tag: "deleted layout", user: "carol", expect: null },
            { tag: "nothing stored", user: "dave", expect: null }
        ]
    }
    function test_stored_layout(row) {
        framework.set("username", row.user)
        var m = createTemporaryObject(modelComponent, tc)
        if (row.expect) {
            compare(m.got[0], row.expect[0])
            compare(m.got[2], row.expect[1])
            compare(m.got[1], tc.stored[row.user].cellRect)
        } else {
            compare(m.got, [])
        }
        var v = createTemporaryObject(viewComponent, tc)
        compare(v.cellNumber, row.expect ? row.expect[0] : 4)
        compare(v.layoutId, row.expect ? row.expect[1] : undefined)
        verify(!v.controlPanelOpened)
    }

    function test_users_keep_separate_layouts() {
        framework.set("username", "alice")
        var a = createTemporaryObject(viewComponent, tc)
        a.layoutChanged({ layoutId: "L_1", cellnumber: 1, cellRect: [[0, 0, 1, 1]] })
        framework.set("username", "bob")
        var b = createTemporaryObject(viewComponent, tc)
        compare(b.layoutId, "C_2")
        b.layoutChanged({ layoutId: "L_4", cellnumber: 4, cellRect: stored.alice.cellRect })
        compare(stored.alice.layoutId, "L_1")
        compare(stored.bob.layoutId, "L_4")
        framework.set("username", "alice")
        var again = createTemporaryObject(viewComponent, tc)
        compare(again.layoutId, "L_1")
        compare(again.cellNumber, 1)
    }

    function test_play_camera() {
        var v = createTemporaryObject(viewComponent, tc)
        v.playCamera(["cam_1"])
        compare(v.playingCameras, ["cam_1"])
        v.playCamera(undefined)
        compare(v.playingCameras, [])
    }
}
