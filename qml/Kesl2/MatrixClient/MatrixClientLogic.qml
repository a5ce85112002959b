import QtQuick 2.15
import "../MainTab"
import "../Common"
import "../Common/Matrix"
import "../Common/ScreenWindow"
import "../Common/UserPermission"
import "../js/Common.js" as Common

// What each screen of the video wall shows. The main window's screen shows its view inside the
// main panel; every other screen in its own screen window. The choice per screen is kept per
// server as { rules: [{ type, screenIdx, id, operationType }] }.
QtObject {
    id: logic

    // The main panel: its `contentArea` holds the main window's screen's view.
    property var mainPanel: null
    // Element i: the view screen i shows now (or null).
    property var screenCurrentContents: []
    // The documents per tab type; tests may point them elsewhere.
    property var viewSources: {
        var m = {}
        m[MainTabType.live] = Qt.resolvedUrl("../MainTab/TabContent/LivePlaybackView/LivePlaybackView.qml")
        m[MainTabType.dashboard] = Qt.resolvedUrl("../MainTab/TabContent/DashboardView/DashboardView.qml")
        m[MainTabType.emap] = Qt.resolvedUrl("../MainTab/TabContent/EMapView/EMapView.qml")
        m[MainTabType.alarm] = Qt.resolvedUrl("../MainTab/TabContent/AlarmView/AlarmView.qml")
        m[MainTabType.alarmSearch] = Qt.resolvedUrl("../MainTab/TabContent/AlarmSearchView/AlarmSearchView.qml")
        return m
    }
    property url backgroundSource: Qt.resolvedUrl("MatrixClientBackground.qml")
    readonly property var uniqueTypes: [MainTabType.dashboard, MainTabType.emap, MainTabType.alarm, MainTabType.alarmSearch]

    property Component _indicatorComponent: Component { ScreenIdentityIndicator {} }
    property var screenIndicator: null

    // ---- outside facts ---------------------------------------------------------------------------

    function screenInfoList() {
        var p = typeof ScreenInfoPlugin !== "undefined" ? ScreenInfoPlugin : null
        var l = p ? p.screenInfo : null
        return l && l.length !== undefined ? l : []
    }
    function screenCount() { return screenInfoList().length }
    function isValidScreenIndex(i) {
        return typeof i === "number" && isFinite(i) && Math.floor(i) === i && i >= 0 && i < screenCount()
    }
    function mainWinScreenIdx() {
        var w = ApplicationInfo.appWindow
        var p = typeof ScreenInfoPlugin !== "undefined" ? ScreenInfoPlugin : null
        var i = (w && p) ? p.getScreenIdOfRect(Qt.rect(w.x, w.y, w.width, w.height)) : 0
        return typeof i === "number" && i >= 0 ? i : 0
    }
    function host() { return typeof framework !== "undefined" && framework ? framework.host : "" }
    function readRules() {
        var p = typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
        var s = p ? p.getMatrixStartupSetting(host()) : null
        var rules = s && Array.isArray(s.rules) ? s.rules : []
        return rules.filter(function (r) { return r && typeof r === "object" })
    }
    function storeRules(rules) {
        if (typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin)
            ClientSettingsPlugin.setMatrixStartupSetting(host(), { rules: rules })
    }
    function mayShow(type) { return UserPermission.hasLive || type === MainTabType.emap }

    // ---- views ---------------------------------------------------------------------------------

    function viewOf(screenIndex) {
        var v = screenCurrentContents[screenIndex]
        return v ? v : null
    }
    function getContentTypeOfScreen(screenIdx) {
        var v = viewOf(screenIdx)
        return v && v.tabType !== undefined ? v.tabType : MainTabType.none
    }
    function _setContent(screenIndex, view) {
        var l = screenCurrentContents.slice()
        while (l.length <= screenIndex)
            l.push(null)
        l[screenIndex] = view
        screenCurrentContents = l
    }
    function _destroyContent(screenIndex) {
        var v = viewOf(screenIndex)
        if (v) {
            _setContent(screenIndex, null)
            v.visible = false
            v.destroy()
        }
    }
    function windowOf(screenIndex) {
        var l = ScreenWindowControl.screenWindows
        return l && l[screenIndex] ? l[screenIndex] : null
    }

    function createScreenView(tabType, screenIndex, settingId, operationType) {
        var src = viewSources[tabType]
        if (!src)
            src = backgroundSource
        var component = Qt.createComponent(src)
        var view = component.status === Component.Ready
                ? component.createObject(null, { isLiveOnly: false, isPlaybackOnly: false,
                                                 objectName: "matrixClientContent" + screenIndex,
                                                 operationType: operationType === undefined ? OperationType.playView : operationType,
                                                 tabType: tabType, uid: Common.guid() })
                : null
        if (!view) {
            console.log("Load tab content error:", component.errorString())
            return false
        }
        _showOnScreen(view, screenIndex)
        if (tabType === MainTabType.live) {
            if (operationType === OperationType.playTour)
                view.startTouringById(settingId)
            else
                view.switchViewTo(settingId)
        } else if (tabType === MainTabType.emap) {
            view.setMap(settingId)
        }
        return true
    }

    function _showOnScreen(view, screenIndex) {
        _destroyContent(screenIndex)
        _setContent(screenIndex, view)
        var onMain = screenIndex === mainWinScreenIdx()
        var win = null
        if (!onMain) {
            ScreenWindowControl.mainPanel = mainPanel
            ScreenWindowControl.createMatrixScreenWindow(screenIndex)
            win = windowOf(screenIndex)
        }
        var area = onMain ? (mainPanel ? mainPanel.contentArea : null) : (win ? win.contentArea : null)
        view.parent = area
        if (area)
            view.anchors.fill = area
        view.screenIndex = screenIndex
        view.hostWindow = onMain ? ApplicationInfo.appWindow : win
        view.forceActiveFocus()
        if (win) {
            if (view.tabType === MainTabType.alarm && win.toolbar) {
                view.layoutMerged.connect(win.toolbar.layoutMerged)
                view.layoutSchemeChanged.connect(win.toolbar.layoutSchemeChanged)
            }
            win.show()
        }
    }

    function showBackground(screenIndex) {
        var component = Qt.createComponent(backgroundSource)
        var view = component.createObject(null, { objectName: "matrixClientContent" + screenIndex,
                                                  tabType: MainTabType.none, uid: Common.guid() })
        if (view)
            _showOnScreen(view, screenIndex)
        else
            console.log("Load tab content error:", component.errorString())
    }

    // Closes one screen: its window closes (and stays for reuse), its view goes.
    function closeWindow(screenIndex) {
        var l = ScreenWindowControl.screenWindows
        if (!l || screenIndex < 0 || screenIndex >= Math.max(l.length, screenCurrentContents.length))
            return
        var w = windowOf(screenIndex)
        if (w)
            w.close()
        _destroyContent(screenIndex)
    }
    function closeAllWindows() {
        var n = Math.max(ScreenWindowControl.screenWindows.length, screenCurrentContents.length)
        for (var i = 0; i < n; ++i)
            closeWindow(i)
    }

    // ---- commands ------------------------------------------------------------------------------

    // parameter: { dropTabType, screenIndex, dropId, operationType }
    function setScreenInfo(p) {
        if (!p || typeof p !== "object" || !isValidScreenIndex(p.screenIndex))
            return false
        var type = p.dropTabType
        var idx = p.screenIndex
        var rules = readRules()
        if (uniqueTypes.indexOf(type) >= 0) {
            for (var i = 0; i < rules.length; ++i) {
                if (rules[i].type !== type)
                    continue
                var old = rules[i].screenIdx
                if (old !== idx) {
                    closeWindow(old)
                    if (old === mainWinScreenIdx())
                        showBackground(old)
                }
                rules.splice(i, 1)
                break
            }
        }
        var rule = { type: type, screenIdx: idx, id: p.dropId === undefined ? "" : p.dropId,
                     operationType: p.operationType === undefined ? OperationType.playView : p.operationType }
        if (mayShow(type) && !createScreenView(type, idx, rule.id, rule.operationType))
            return false
        rules = rules.filter(function (r) { return r.screenIdx !== idx })
        rules.push(rule)
        storeRules(rules)
        return true
    }

    function resetAllScreenInfo() {
        closeAllWindows()
        showBackground(mainWinScreenIdx())
        storeRules([])
        return true
    }

    function showScreenIndex(index) {
        if (!isValidScreenIndex(index))
            return false
        var s = screenInfoList()[index]
        if (!screenIndicator)
            screenIndicator = _indicatorComponent.createObject(null)
        screenIndicator.showIndicatorOn(Qt.rect(Number(s.xRole), Number(s.yRole), Number(s.widthRole), Number(s.heightRole)), index)
        return true
    }
    function hideScreenIndex() {
        if (screenIndicator)
            screenIndicator.hide()
        return true
    }

    // ---- start-up and layout -------------------------------------------------------------------

    function loadStartup() {
        var rules = readRules()
        var mainIdx = mainWinScreenIdx()
        var covered = false
        for (var i = 0; i < rules.length; ++i) {
            var r = rules[i]
            if (!isValidScreenIndex(r.screenIdx) || !mayShow(r.type))
                continue
            if (createScreenView(r.type, r.screenIdx, r.id, r.operationType) && r.screenIdx === mainIdx)
                covered = true
        }
        if (!covered)
            showBackground(mainIdx)
    }

    function switchLayout(screenIndex, cellNum, cellRect, layoutId) {
        var v = viewOf(screenIndex)
        if (!v || v.tabType !== MainTabType.alarm)
            return
        v.switchLayout(cellNum, cellRect)
        v.layoutChanged({ cellRect: cellRect, cellnumber: cellNum, layoutId: layoutId })
    }

    // The view of the first screen whose rule gives it the type, when that screen shows such a view.
    function viewForType(type) {
        var rules = readRules()
        for (var i = 0; i < rules.length; ++i) {
            if (rules[i].type !== type)
                continue
            var v = viewOf(rules[i].screenIdx)
            return v && v.tabType === type ? v : null
        }
        return null
    }
}
