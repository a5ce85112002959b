import QtQuick 2.15
import KExtension.Preferences 1.0
import "../Common/UserPermission"
import "../Common/Matrix"
import "../MainTab"

// Opens the first tabs: the default tab, or a list of tabs from the start-up setting, one per
// screen, then applies each entry's saved view, tour or map in turn.
QtObject {
    id: root

    property var toolbar: null

    function defaultTabType() {
        if (Preferences.settings.feature && Preferences.settings.feature.tab && Preferences.settings.feature.tab.launcherEnabled)
            return MainTabType.launcher
        if (UserPermission.hasPlayback && !UserPermission.hasLive)
            return MainTabType.playback
        return MainTabType.live
    }
    function initWithDefaultTab() {
        return toolbar.appendTabView(defaultTabType())
    }

    // Entries the user may open, the first of each kind that exists once.
    function usableEntries(list) {
        var seen = {}
        var kept = []
        for (var i = 0; i < list.length; ++i) {
            var e = list[i]
            var type = e.typeRole
            if ((type === MainTabType.live || type === MainTabType.alarm) && !UserPermission.hasLive)
                continue
            if (type === MainTabType.alarm && !UserPermission.hasAlarmOperation)
                continue
            if (type === MainTabType.emap && !UserPermission.hasEMapOperation)
                continue
            if (toolbar.isUniqueType(type)) {
                if (seen[type])
                    continue
                seen[type] = true
            }
            kept.push(e)
        }
        return kept
    }

    function initWithTabs(list) {
        var kept = usableEntries(list || [])
        if (kept.length === 0) {
            initWithDefaultTab()
            return
        }
        var tv = toolbar.tabView
        var screens = Math.max(1, tv.screenCount)
        var n = Math.min(kept.length, screens)
        var opened = []
        for (var i = 0; i < n; ++i) {
            var uid = toolbar.appendTabView(kept[i].typeRole)
            if (screens > 1 && i !== tv.mainWinScreenIdx)
                tv.dropTabToScreen(i, uid, tv.indexOfUid(uid))
            opened.push({ entry: kept[i], uid: uid })
        }
        d.pending = opened
        d.applyNext()
    }

    // The saved view's number of cells, or -1 when the view model does not know it.
    function cellsOfView(id) {
        var m = typeof ViewManagerPlugin !== "undefined" && ViewManagerPlugin !== null ? ViewManagerPlugin.getViewModel() : null
        if (!m || typeof m.FindItemValue !== "function")
            return -1
        var rec = m.FindItemValue(String(id), "dataRole")
        if (!rec)
            return -1
        if (rec.cellnumber !== undefined)
            return Number(rec.cellnumber)
        if (rec.layout && rec.layout.cellnumber !== undefined)
            return Number(rec.layout.cellnumber)
        if (rec.cellInfo && rec.cellInfo.length !== undefined)
            return rec.cellInfo.length
        return -1
    }

    property QtObject d: QtObject {
        property var pending: []
        property Timer timer: Timer {
            repeat: false
            onTriggered: root.d.applyNext()
        }
        function applyNext() {
            if (pending.length === 0)
                return
            var p = pending[0]
            pending = pending.slice(1)
            var view = root.toolbar.getTabView(p.uid)
            var e = p.entry
            var delay = 1
            if (view) {
                if (e.typeRole === MainTabType.live && e.operationRole === OperationType.playView) {
                    view.switchViewTo(e.idRole)
                    view.hideScaleBar()
                    if (root.cellsOfView(e.idRole) >= 16)
                        delay = root.toolbar.bigViewPause
                } else if (e.typeRole === MainTabType.live && e.operationRole === OperationType.playTour) {
                    view.startTouringById(e.idRole)
                } else if (e.typeRole === MainTabType.emap) {
                    view.setMap(e.idRole)
                }
            }
            if (pending.length > 0) {
                timer.interval = delay
                timer.restart()
            }
        }
    }
}
