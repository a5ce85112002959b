import QtQuick 2.15
import QtTest 1.2
import KExtension.ExportTool 1.0
import "qrc:/Kesl2/Common"
import "qrc:/Kesl2/MainTab/TabContent/SmartSearchView"
import "../common"
import "../CameraTopology.js" as CameraTopology

// The criteria panel over the fixture topology and the view model that starts a search from it:
// which form shows, what the search button does, the state by the plug-ins' status and count, and
// the station's smart search II answer.
TestCase {
    id: tc
    name: "SmartSearchCriteriaPanel"
    when: windowShown
    visible: true
    width: 400
    height: 900

    readonly property string key: "3f0c2a10-0000-4000-8000-00000000abcd"
    property var models

    FixtureMainPanel { id: fixturePanel }
    ExportTool { id: exportTool }

    Component {
        id: panelComponent
        SearchCriteriaPanel { height: 880; smartSearchKey: tc.key; slideDuration: 0 }
    }
    Component {
        id: titleComponent
        QtObject {
            property var calls: []
            function startSearching() { calls.push("startSearching") }
            function finishSearching() { calls.push("finishSearching") }
        }
    }
    Component {
        id: regionComponent
        QtObject {
            property var cells: []
            function getActiveCells() { return cells }
            function getPointList() { return [{ x: 1, y: 2, isFirst: true, isLast: false }] }
            function getSize() { return Qt.size(640, 360) }
        }
    }
    Component { id: engineComponent; SmartSearchEngine {} }
    Component { id: viewModelComponent; SearchCriteriaViewViewModel {} }
    Component { id: spyComponent; SignalSpy {} }

    function init() {
        models = CameraTopology.load(fixturePanel, modelFixture, CameraTopology.connectionModeStations)
        MotionPostSearchPlugin.clearCalls()
        MotionPostSearchPlugin.returns = {}
        SmartSearchIIPlugin.clearCalls()
        SmartSearchIIPlugin.returns = {}
        ServerInfoPlugin.returns = { getTimestamp: function (date) { return date instanceof Date ? [date.getTime()] : [] } }
    }
    function cleanup() {
        ServerInfoPlugin.returns = {}
        CacheHelperMap.remove(key)
        fixturePanel.unload()
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, tc, { target: target, signalName: signalName })
    }
    function makePanel(props) {
        var p = createTemporaryObject(panelComponent, tc, props || {})
        verify(p !== null)
        p.open()
        benchControl.waitForFrame(p)
        return p
    }
    function makeSet(props) {
        var set = {}
        set.panel = makePanel(props)
        set.title = createTemporaryObject(titleComponent, tc)
        set.region = createTemporaryObject(regionComponent, tc)
        set.engine = createTemporaryObject(engineComponent, tc)
        set.vm = createTemporaryObject(viewModelComponent, tc, { searchCriteriaPanel: set.panel, titlePanel: set.title,
                                                                 detectionRegionPanel: set.region,
                                                                 smartSearchEngine: set.engine })
        return set
    }
    // The count first, then the status, as a search that ends reports them.
    function report(plugin, status, count, searchKey) {
        plugin.returns = { searchStatus: status, resultsCount: count }
        plugin.emitNow("resultsCountChanged", searchKey === undefined ? key : searchKey)
        plugin.emitNow("searchStatusChanged", searchKey === undefined ? key : searchKey)
    }

    // ---- the forms and the search button --------------------------------------------------

    function test_form_by_support_data() {
        return [
            { tag: "smart search I only", support: false, form: "criteria", hint: true },
            { tag: "both engines", support: true, form: "searchCriteria", hint: false }
        ]
    }
    function test_form_by_support(data) {
        var p = makePanel({ isSupportSmartSearchII: data.support, selectedNodeId: "C_1" })
        compare(p.criteriaForm.objectName, data.form)
        var hint = findChild(p, "smartSearchIOnlyHint")
        compare(hint.visible, data.hint)
        compare(hint.text, "This camera only supports Smart search I.")
        compare(p.criteriaForm.nodeId, "C_1")
        compare(p.usingSmartSearchII, data.support)
        compare(findChild(p, "selectDevicesTitle").text, "Select devices")
        compare(findChild(p, "deviceFilterBox").hintText, "Search devices")
    }

    function test_filter_box_filters_the_tree() {
        var p = makePanel()
        var tree = findChild(p, "selectCameraPanel")
        compare(tree.model, p.mdlogicalTreeFilter)
        findChild(p, "deviceFilterBox").text = "s3 camera"
        compare(p.mdlogicalTreeFilter.filterText, "s3 camera")
        compare(tree.filterText, "s3 camera")
        compare(tree.model.data(tree.model.index(0, 0), 259), "Station 3")
        // the root is opened again: the station's cameras show
        verify(tree.isExpanded(tree.model.index(0, 0)))
        findChild(p, "deviceFilterBox").text = ""
        compare(p.mdlogicalTreeFilter.filterText, "")
    }

    function test_searching_disables_and_stops() {
        var p = makePanel({ selectedNodeId: "C_1" })
        var button = findChild(p, "searchButton")
        var started = spy(p, "startSearching")
        var finished = spy(p, "finishSearching")
        compare(String(button.iconSource).split("/").pop(), "icon_global_search_white.svg")
        p.isSearching = true
        verify(!findChild(p, "deviceFilterBox").enabled)
        verify(!findChild(p, "selectCameraPanel").enabled)
        verify(!findChild(p, "criteriaScrollArea").enabled)
        compare(String(button.iconSource).split("/").pop(), "btn_global_stop.svg")
        mouseClick(button)
        compare(finished.count, 1)
        compare(started.count, 0)
    }

    function test_search_starts_with_the_form_values_data() {
        return [
            { tag: "smart search I", support: false, values: ["C_1", 0, 5, 0, 0] },
            { tag: "smart search II", support: true, values: ["C_1", 0, 0, 500, 1500] }
        ]
    }
    function test_search_starts_with_the_form_values(data) {
        var p = makePanel({ isSupportSmartSearchII: data.support, selectedNodeId: "C_1" })
        var cache = CacheHelperMap.create(key)
        verify(exportTool.mkpath(cache.cacheDir()))
        verify(benchControl.writeTextFile(cache.cachePath("snap"), ["x"]))
        verify(cache.exists("snap"))
        if (data.support)
            findChild(p.criteriaForm, "timeFilterSwitch").checked = true
        var started = spy(p, "startSearching")
        mouseClick(findChild(p, "searchButton"))
        compare(started.count, 1)
        var a = started.signalArguments[0]
        compare([a[0], a[4], a[5], a[6], a[7]], data.values)
        compare(a[3], 2)
        verify(a[2] > a[1])
        verify(!cache.exists("snap"), "the key's cache folder is emptied")
    }

    function test_error_disables_the_button() {
        var p = makePanel({ selectedNodeId: "C_1" })
        var button = findChild(p, "searchButton")
        verify(button.enabled)
        findChild(p.criteriaForm, "exclusionSecondsBox").text = ""
        verify(!button.enabled)
    }

    // ---- the view model -------------------------------------------------------------------

    function test_view_model_starts_the_engine() {
        var s = makeSet({ selectedNodeId: "S_2/C_7" })
        var cells = []
        for (var i = 0; i < 4096; ++i)
            cells.push(i === 100 ? 1 : 0)
        s.region.cells = cells
        var cleared = spy(s.vm, "clearSearchResultModel")
        mouseClick(findChild(s.panel, "searchButton"))
        var calls = MotionPostSearchPlugin.callsOf("searchMotionPeriod")
        compare(calls.length, 1)
        compare(calls[0].args[0], key)
        compare(calls[0].args[2], "Loc9")
        compare(JSON.stringify(calls[0].args[6]), JSON.stringify(cells))
        compare(calls[0].args[7], s.region.getPointList())
        compare(cleared.count, 1)
    }

    function test_finish_cancels() {
        var s = makeSet({ selectedNodeId: "C_1", isSearching: true })
        var cancelled = spy(s.vm, "cancelSearch")
        mouseClick(findChild(s.panel, "searchButton"))
        compare(cancelled.count, 1)
        compare(s.title.calls, ["finishSearching"])
    }

    function test_states_data() {
        return [
            { tag: "initial", status: 0, count: 0, state: "initial", title: [], cleared: 1 },
            { tag: "searching", status: 1, count: 0, state: "searching", title: ["startSearching"], cleared: 0 },
            { tag: "searching with results", status: 1, count: 4, state: "searching", title: ["startSearching"], cleared: 0 },
            { tag: "done", status: 2, count: 3, state: "done", title: ["finishSearching"], cleared: 0 },
            { tag: "cancelled with results", status: 3, count: 1, state: "done", title: ["finishSearching"], cleared: 0 },
            { tag: "done without results", status: 2, count: 0, state: "noResult", title: ["finishSearching"], cleared: 0 },
            { tag: "cancelled without results", status: 3, count: 0, state: "noResult", title: ["finishSearching"], cleared: 0 }
        ]
    }
    function test_states(data) {
        [MotionPostSearchPlugin, SmartSearchIIPlugin].forEach(function (plugin) {
            var s = makeSet()
            // out of the initial state first, so that entering it again shows
            if (data.state === "initial")
                report(plugin, 1, 0)
            s.title.calls = []
            var cleared = spy(s.vm, "clearSearchResultModel")
            report(plugin, data.status, data.count)
            compare(s.vm.state, data.state, plugin.objectName)
            compare(s.vm.resultsCount, data.count)
            compare(s.title.calls, data.title)
            compare(cleared.count, data.cleared)
            // another key's news changes nothing
            report(plugin, data.status === 1 ? 2 : 1, 9, "another-key")
            compare(s.vm.state, data.state)
            compare(s.vm.resultsCount, data.count)
        })
    }

    function test_camera_change_asks_the_station() {
        var s = makeSet({ selectedNodeId: "C_1" })
        verify(s.vm.stationSupportSmartSearchII)
        s.panel.selectedNodeId = "S_2/C_7"
        compare(SmartSearchIIPlugin.callsOf("querySupportSmartSearchII").map(function (c) { return c.args }), [["S_2"]])
        verify(!s.vm.stationSupportSmartSearchII)
        SmartSearchIIPlugin.emitLater("querySupportSmartSearchIIResp", true)
        verify(!s.vm.stationSupportSmartSearchII)
        tryVerify(function () { return s.vm.stationSupportSmartSearchII })
        s.panel.selectedNodeId = "C_1"
        verify(!s.vm.stationSupportSmartSearchII)
        SmartSearchIIPlugin.emitNow("querySupportSmartSearchIIResp", false)
        verify(!s.vm.stationSupportSmartSearchII)
    }

    function test_engine_choice_and_rollback() {
        var p = makePanel({ isSupportSmartSearchII: true, selectedNodeId: "C_1" })
        verify(p.usingSmartSearchII)
        p.criteriaForm.setSwitcherStateTo(false)
        mouseClick(findChild(p, "searchButton"))
        verify(!p.usingSmartSearchII)
        p.criteriaForm.setSwitcherStateTo(true)
        p.rollbackSmartSearchMode()
        verify(!p.criteriaForm.usingSmartSearchII)
        // people detection only counts where smart search II runs
        p.criteriaForm.switchOnHumanDetection()
        verify(p.humanDetection)
        p.isSupportSmartSearchII = false
        verify(!p.humanDetection)
        verify(!p.usingSmartSearchII)
    }
}
