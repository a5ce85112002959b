import QtQuick 2.15
import "../.."

// The title bar's count of the alarms that came in since the search began; back in the live list
// it starts again from 0.
QtObject {
    id: model

    property var viewModel: null
    property var alarmManager: typeof AlarmManagerPlugin !== "undefined" ? AlarmManagerPlugin : null
    readonly property bool isLive: !viewModel || viewModel.state === AlarmSearchCommon.stateLive
    property int newAlarmCount: 0

    onIsLiveChanged: newAlarmCount = 0

    property Connections _alarms: Connections {
        target: model.alarmManager
        ignoreUnknownSignals: true
        function onAlarmTriggered() {
            if (!model.isLive)
                ++model.newAlarmCount
        }
    }
}
