import QtQuick 2.15
import "../MainTab"
import "../js/Logger.js" as Logger

// The first tabs after sign-in. Each start waits for the feature profiles (the tab kinds come
// from them) and runs only while no tab is open.
QtObject {
    id: root

    property var toolbar: null
    readonly property InitTabControl initTabControl: InitTabControl { toolbar: root.toolbar }
    property var _queued: []

    function featuresReady() {
        var q = _queued
        _queued = []
        for (var i = 0; i < q.length; ++i)
            q[i]()
    }
    function _run(action) {
        var go = function () {
            if (root.toolbar.tabView.tabCount > 0) {
                Logger.info("Start-up tabs skipped: tabs are open", "Toolbar")
                return
            }
            action()
        }
        if (root.toolbar.featuresMined)
            go()
        else
            _queued = _queued.concat([go])
    }

    // settings: { enabled, rules: [{ idRole, typeRole, operationRole }] } of the settings bundle
    function startupWith(settings) {
        _run(function () {
            if (!settings || !settings.enabled) {
                initTabControl.initWithDefaultTab()
                return
            }
            var rules = settings.rules || []
            var list = []
            for (var i = 0; i < rules.length; ++i)
                list.push({ idRole: rules[i].idRole, typeRole: parseInt(rules[i].typeRole, 10),
                            operationRole: parseInt(rules[i].operationRole, 10) })
            initTabControl.initWithTabs(list)
        })
    }
    function startupWithLive() {
        _run(function () { root.toolbar.appendTabView(MainTabType.live) })
    }

    // The launch camera alone, live or played back from the launch time.
    function keyscanCell(cameraId) {
        return { nodeID: cameraId, streamID: 1000, playingStreamIndex: 1, zoomSpeed: 4,
                 dzInfo: { launched: false, percentage: 100 }, cameraInfoVisible: true,
                 displayOptions: [["status", "camName", "serverTime"], []], showPOSTransactions: false,
                 showExternalData: false, emapID: "", emapLocation: { x: 0, y: 0, zoom: 0 } }
    }
    function loginByKeyscan() {
        _run(function () {
            var mode = String(framework.operationMode)
            var view
            if (mode === "live") {
                view = root.toolbar.getTabView(root.toolbar.appendTabView(MainTabType.live))
                if (view)
                    view.switchLiveSingleView(keyscanCell(framework.cameraId))
            } else if (mode === "playback") {
                view = root.toolbar.getTabView(root.toolbar.appendTabView(MainTabType.playback))
                if (view)
                    view.switchPlaybackSingleView([framework.cameraId], Number(framework.startTimestamp) * 1000)
            } else {
                Logger.error("Keyscan launch with unknown operation mode:" + mode, "Toolbar")
                root.toolbar.appendTabView(MainTabType.live)
            }
        })
    }
}
