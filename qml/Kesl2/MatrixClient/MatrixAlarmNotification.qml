import QtQuick 2.15
import "../MainTab"
import "../Common"
import "../Common/UserPermission"

// Alarms on the video wall: a pop-up plays its cameras on the alarm screen, a map action opens the
// map on the e-map screen. Nothing happens without the live and alarm-operation rights.
Item {
    id: root
    property var logic: null

    function handle(type, data) {
        if (!logic || !UserPermission.hasLive || !UserPermission.hasAlarmOperation)
            return
        if (type === ClientNotificationType.popupWindow) {
            var alarm = logic.viewForType(MainTabType.alarm)
            if (alarm)
                alarm.playCamera(data)
        } else if (type === ClientNotificationType.gotoEMap && UserPermission.hasEMapOperation) {
            if (!Array.isArray(data) || data.length === 0)
                return
            var last = data[data.length - 1]
            if (!last)
                return
            var mapId = last.mapId
            var cams = []
            data.forEach(function (e) {
                if (!e || e.mapId !== mapId || !Array.isArray(e.playCamList))
                    return
                e.playCamList.forEach(function (c) { if (cams.indexOf(c) < 0) cams.push(c) })
            })
            var map = logic.viewForType(MainTabType.emap)
            if (map)
                map.setMapAndPlay(cams, mapId)
        }
    }

    Connections {
        target: typeof AlarmManagerPlugin !== "undefined" ? AlarmManagerPlugin : null
        ignoreUnknownSignals: true
        function onClientNotification(type, data) { root.handle(type, data) }
    }
}
