// Loaded by Kesl2 in the end-to-end run: signs in with the command line's settings, searches two
// stations through the alarm-search plug-in and reports what its view shows through the host's log.
import QtQuick 2.15

Item {
    id: root

    function report(text) { framework.LogInfo(text, "Test", "Alarm") }

    Repeater {
        id: rows
        model: AlarmFinderPlugin.getAlarmSearchModel()
        delegate: Item {
            property string shown: stationIDRole + "/" + stationIPRole + "/" + stationNameRole + "/" + idRole + "/"
                                   + triggerTypeTranslatedStringRole + "/" + dateTimeStrRole
        }
    }

    Connections {
        target: framework
        function onMessengerConnected(status) {
            report("SEARCH " + AlarmFinderPlugin.searchAlarm(["c1"], [0], 0, 86400000, ["relayA", "relayB"]))
        }
        function onMessengerAuthenticationFailed(reason) { report("AUTH FAILED " + reason); Qt.quit() }
    }

    Connections {
        target: AlarmFinderPlugin
        function onSearchAlarmResp(success) {
            var shown = []
            for (var i = 0; i < rows.count; ++i)
                shown.push(rows.itemAt(i).shown)
            report("RESP " + success + " rows=" + rows.count)
            for (var j = 0; j < shown.length; ++j)
                report("ROW " + shown[j])
            quitTimer.start()
        }
    }

    // A moment for a second signal, which must not come.
    Timer { id: quitTimer; interval: 300; onTriggered: Qt.quit() }

    Component.onCompleted: report("START " + framework.startMessenger())
}
