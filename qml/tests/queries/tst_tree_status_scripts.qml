import QtQuick 2.15
import QtTest 1.2
import "qrc:/Kesl2/Common/Topology"
import "qrc:/Kesl2/Common/Topology/LogicalTree"
import "qrc:/Kesl2/Playback/TimelinePanel"
import "qrc:/Kesl2/KorvQuick/KvViewCell"
import "qrc:/Kesl2/js/TreeViewCtrl.js" as TreeViewCtrl
import "qrc:/Kesl2/js/StatusIconCtrl.js" as StatusIconCtrl
import "qrc:/Kesl2/js/IODeviceTreeUtil.js" as IODeviceTreeUtil

// Tree icons, status-icon states and the input/output tree's helpers.
TestCase {
    id: tc
    name: "TreeAndStatusScripts"

    readonly property var img: _GProperty_.treeNodeImg

    Image { id: probe; asynchronous: false }

    function test_camera_icons_data() {
        var t = CameraTypeEnum
        return [
            { tag: "box", type: t.box, on: "camera" },
            { tag: "bullet", type: t.bullet, on: "bullets" },
            { tag: "miniBox", type: t.miniBox, on: "miniBox" },
            { tag: "ptz", type: t.ptz_speedDome, on: "ptz" },
            { tag: "cube", type: t.cube, on: "cube" },
            { tag: "mobileDome", type: t.mobileDome, on: "mobileDome" },
            { tag: "fisheye", type: t.fisheye, on: "panoramicFE" },
            { tag: "fixedDome", type: t.fixedDome, on: "fixedDome" },
            { tag: "videoServer", type: t.videoServer, on: "vsOrNvr" },
            { tag: "externalDevice", type: t.externalDevice, on: "" },
            { tag: "multiAngle", type: t.multiAngle, on: "" },
            { tag: "unknown", type: 99, on: "" }
        ]
    }
    function test_camera_icons(data) {
        var on = data.on === "" ? "" : img[data.on]
        var off = data.on === "" ? "" : img[data.on + "_dc"]
        compare(TreeViewCtrl.getCameraIcon(data.type, true), on)
        compare(TreeViewCtrl.getCameraIcon(data.type, false), off)
        // a camera node: connected counts as true in playback
        compare(TreeViewCtrl.getNodeIcon(TopologyNodeType.camera, data.type, true), on)
        compare(TreeViewCtrl.getNodeIcon(TopologyNodeType.camera, data.type, false), off)
        compare(TreeViewCtrl.getNodeIcon(TopologyNodeType.camera, data.type, false, true), on)
    }

    function test_node_icons_data() {
        var n = TopologyNodeType
        return [
            { tag: "station", type: n.station, connected: true, expanded: false, icon: "station" },
            { tag: "station expanded", type: n.station, connected: true, expanded: true, icon: "station_exp" },
            { tag: "station disconnected", type: n.station, connected: false, expanded: true, icon: "station_dc" },
            { tag: "removed camera", type: n.removedCamera, connected: false, expanded: false, icon: "cameraPlay" },
            { tag: "folder", type: n.folder, connected: true, expanded: false, icon: "folderPlay" },
            { tag: "folder expanded", type: n.folder, connected: true, expanded: true, icon: "folderPlay_exp" },
            { tag: "group", type: n.group, connected: true, expanded: false, icon: "folderPlay" },
            { tag: "group expanded", type: n.group, connected: true, expanded: true, icon: "folderPlay_exp" },
            { tag: "others", type: n.others, connected: true, expanded: false, icon: "" },
            { tag: "local database camera", type: n.localDBCamera, connected: true, expanded: false, icon: "" }
        ]
    }
    function test_node_icons(data) {
        var icon = data.icon === "" ? "" : img[data.icon]
        compare(TreeViewCtrl.getNodeIcon(data.type, CameraTypeEnum.box, data.connected, false, data.expanded), icon)
        compare(TreeViewCtrl.getNodeIcon(data.type, CameraTypeEnum.box, data.connected, true, data.expanded), icon)
    }

    // Every icon a tree can ask for is an image of the resource tree.
    function test_every_icon_exists() {
        var names = ["station", "station_exp", "station_dc", "folderPlay", "folderPlay_exp", "cameraPlay"]
        var kinds = ["camera", "bullets", "miniBox", "ptz", "cube", "mobileDome", "panoramicFE", "fixedDome", "vsOrNvr"]
        for (var i = 0; i < kinds.length; ++i)
            names.push(kinds[i], kinds[i] + "_dc")
        for (var j = 0; j < names.length; ++j) {
            var path = img[names[j]]
            verify(path !== undefined && path !== "", names[j])
            probe.source = path
            compare(probe.status, Image.Ready, path)
        }
    }

    QtObject { id: statusIcon; property string state: "initial" }

    function test_play_speed_states_data() {
        var s = KvViewCellPlaySpeed
        return [
            { tag: "1/64", code: s.playSpeed_1_64x, state: "Speed_1/64X" },
            { tag: "1/32", code: s.playSpeed_1_32x, state: "Speed_1/32X" },
            { tag: "1/16", code: s.playSpeed_1_16x, state: "Speed_1/16X" },
            { tag: "1/8", code: s.playSpeed_1_8x, state: "Speed_1/8X" },
            { tag: "1/4", code: s.playSpeed_1_4x, state: "Speed_1/4X" },
            { tag: "1/2", code: s.playSpeed_1_2x, state: "Speed_1/2X" },
            { tag: "1", code: s.playSpeed_1x, state: "Speed_1X" },
            { tag: "2", code: s.playSpeed_2x, state: "Speed_2X" },
            { tag: "4", code: s.playSpeed_4x, state: "Speed_4X" },
            { tag: "8", code: s.playSpeed_8x, state: "Speed_8X" },
            { tag: "16", code: s.playSpeed_16x, state: "Speed_16X" },
            { tag: "32", code: s.playSpeed_32x, state: "Speed_32X" },
            { tag: "64", code: s.playSpeed_64x, state: "Speed_64X" },
            { tag: "unknown 7", code: 7, state: "initial" },
            { tag: "unknown -7", code: -7, state: "initial" },
            { tag: "fraction", code: 0.5, state: "initial" },
            { tag: "text", code: "1", state: "initial" }
        ]
    }
    function test_play_speed_states(data) {
        statusIcon.state = "initial"
        StatusIconCtrl.setStatusIconStateByPlaySpeed(statusIcon, data.code)
        compare(statusIcon.state, data.state)
        StatusIconCtrl.setStatusIconStateByPlaySpeed(null, data.code)
    }

    function test_sync_states() {
        StatusIconCtrl.setStatusIconStateBySyncStatus(statusIcon, true)
        compare(statusIcon.state, "SyncMode")
        StatusIconCtrl.setStatusIconStateBySyncStatus(statusIcon, false)
        compare(statusIcon.state, "AsyncMode")
        StatusIconCtrl.setStatusIconStateBySyncStatus(null, true)
    }

    function test_timeline_states_data() {
        var t = TimelineStatus
        return [
            { tag: "playing", status: t.playing, state: "Play" },
            { tag: "rewinding", status: t.rewinding, state: "Rewind" },
            { tag: "pause", status: t.pause, state: "Pause" },
            { tag: "stop", status: t.stop, state: "initial" },
            { tag: "live", status: t.live, state: "initial" },
            { tag: "unknown", status: 42, state: "initial" }
        ]
    }
    function test_timeline_states(data) {
        statusIcon.state = "initial"
        StatusIconCtrl.setStatusIconStateByTimelineStatus(statusIcon, data.status)
        compare(statusIcon.state, data.state)
        StatusIconCtrl.setStatusIconStateByTimelineStatus(null, data.status)
    }

    // A tree double recording what the helpers ask of it.
    Component {
        id: treeDouble
        QtObject {
            property var calls: []
            property var model
            function expandRootItem() { calls.push("expand") }
            function collapseRootItem() { calls.push("collapseRoot") }
            function collapse(index) { calls.push("collapse " + model.data(index, LogicalTreeRoles.idRole)) }
        }
    }
    Component {
        id: filterModelDouble
        QtObject {
            property var log
            property int rows: 0
            function setFilter(text) { log.push("filter " + text) }
            function rowCount() { return rows }
        }
    }
    QtObject { id: noResult; property bool show: false }

    function test_filter_and_no_result_picture_data() {
        return [{ tag: "rows", rows: 3, show: false }, { tag: "no row", rows: 0, show: true }]
    }
    function test_filter_and_no_result_picture(data) {
        var tree = createTemporaryObject(treeDouble, tc)
        tree.model = createTemporaryObject(filterModelDouble, tc, { log: tree.calls, rows: data.rows })
        noResult.show = !data.show
        IODeviceTreeUtil.setFilterAndNoResultImageStatus(tree, "door", noResult)
        compare(tree.calls, ["collapseRoot", "filter door", "expand"])
        compare(noResult.show, data.show)
        IODeviceTreeUtil.expandRootItem(tree)
        compare(tree.calls[3], "expand")
    }

    function test_collapse_parents_of_inputs_and_outputs() {
        var models = benchControl.loadTopology("topology")
        var tree = createTemporaryObject(treeDouble, tc, { model: modelFixture.hierarchical(models.logicalTree) })
        IODeviceTreeUtil.collapseAllDIDOParentNodes(tree)
        compare(tree.calls, ["collapse LF_dido"])
    }
}
