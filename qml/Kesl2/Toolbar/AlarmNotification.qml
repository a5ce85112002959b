import QtQuick 2.15
import "../Common"
import "../Common/UserPermission"
import "../MainTab"

// Opens the alarm tab or the e-map tab when the server notifies an alarm, for a user with the
// alarm-operation permission.
Item {
    id: root

    property var toolbar: null
    visible: false

    // Appends the tab when it is not open; a tab only comes to the front when the notification asks
    // for it and the user is not in the settings. Either way it shines.
    function openTab(type, tabUid, alwaysSwitchToTab) {
        var tv = toolbar.tabView
        var prevUid = tv.curMainTabId
        var prevType = toolbar.tabTypeOf(prevUid)
        var uid = tabUid
        if (!uid || tv.indexOfUid(uid) < 0) {
            uid = toolbar.appendTabView(type)
            if (!(alwaysSwitchToTab && prevType !== MainTabType.setting) && prevUid !== "")
                tv.setCurrentMainTabIndexByUid(prevUid)
        } else if (alwaysSwitchToTab && prevType !== MainTabType.setting) {
            tv.setCurrentMainTabIndexByUid(uid)
        }
        tv.startShiningEffect(uid)
        return uid
    }

    function cancelCurrentTouring() {
        var cur = toolbar.currentView
        if (cur && toolbar.isLivePlayback(toolbar.tabTypeOf(toolbar.tabView.curMainTabId))
                && typeof cur.cancelTouring === "function")
            cur.cancelTouring()
    }

    function handle(type, data) {
        if (!UserPermission.hasAlarmOperation)
            return
        var uid, view
        if (type === ClientNotificationType.popupWindow) {
            if (!UserPermission.hasLive)
                return
            if (toolbar.alwaysSwitchToAlarmTab)
                cancelCurrentTouring()
            uid = openTab(MainTabType.alarm, toolbar.tabView.alarmTabUid, toolbar.alwaysSwitchToAlarmTab)
            view = toolbar.getTabView(uid)
            if (view && typeof view.playCamera === "function")
                view.playCamera(data)
        } else if (type === ClientNotificationType.gotoEMap) {
            if (!UserPermission.hasEMapOperation || !data || data.length === undefined || data.length === 0)
                return
            var last = data[data.length - 1]
            var cams = []
            for (var i = 0; i < data.length; ++i) {
                if (data[i].mapId !== last.mapId || !data[i].playCamList)
                    continue
                for (var k = 0; k < data[i].playCamList.length; ++k)
                    if (cams.indexOf(data[i].playCamList[k]) < 0)
                        cams.push(data[i].playCamList[k])
            }
            if (toolbar.alwaysSwitchToEMapTab)
                cancelCurrentTouring()
            uid = openTab(MainTabType.emap, toolbar.tabView.emapTabUid, toolbar.alwaysSwitchToEMapTab)
            view = toolbar.getTabView(uid)
            if (view && typeof view.setMapAndPlay === "function")
                view.setMapAndPlay(cams, last.mapId)
        }
    }

    Connections {
        target: typeof AlarmManagerPlugin !== "undefined" ? AlarmManagerPlugin : null
        ignoreUnknownSignals: true
        function onClientNotification(type, data) { root.handle(type, data) }
    }
}
