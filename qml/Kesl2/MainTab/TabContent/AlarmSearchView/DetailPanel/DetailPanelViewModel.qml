import QtQuick 2.15
import "../ResultPanel"
import "../../../../js/QryCtrl.js" as QryCtrl
import "."

// The focused alarm of the detail panel, read from a row of the tab's alarm list: its facts, its
// status, and for an alarm of the local server its history (asked of the alarm-search plug-in)
// and the status change the user prepares (status box and comment).
//   vm.setData(2); vm.alarmProcessingStatus = "1"; vm.acknowledge()
QtObject {
    id: vm

    property var viewModel: null
    property var alarmSearch: viewModel ? viewModel.alarmSearch : null
    property string focusAlarmID: ""
    property var alarmRawXML: undefined
    property real timestamp: 0
    property string alarmName: ""
    property string stationName: ""
    property string triggerSourceName: ""
    property string alarmProcessingStatusString: ""
    property string alarmRelayPath: ""
    readonly property bool isSubstation: alarmRelayPath !== ""
    // the row's status and the one chosen in the status box (AlarmProcessingStatus ids)
    readonly property string currentAlarmProcessingStatus: AlarmProcessingStatus.fromText(alarmProcessingStatusString)
    property string alarmProcessingStatus: AlarmProcessingStatus.newAlarm
    property string commentString: ""
    // change records { modifier, time, status, comment, isLastHistory }
    property var historyDataModel: []
    readonly property bool showNoHistory: historyDataModel.length === 0
    property bool showDetailPanel: false
    readonly property bool showAcknowledgmentButton: alarmProcessingStatus !== currentAlarmProcessingStatus
                                                     || commentString !== ""

    signal resetPanel()
    signal setDataFinished()

    function text(v) { return v === undefined || v === null ? "" : String(v) }
    function setData(row) {
        if (!viewModel || row < 0 || row >= viewModel.rowCount()) {
            reset()
            return
        }
        focusAlarmID = text(viewModel.getAlarmDataByRow(row, ResultModelRole.alarmID))
        alarmRawXML = viewModel.getAlarmDataByRow(row, ResultModelRole.alarmRawXML)
        alarmName = text(viewModel.getAlarmDataByRow(row, ResultModelRole.name))
        triggerSourceName = text(viewModel.getAlarmDataByRow(row, ResultModelRole.source))
        alarmProcessingStatusString = text(viewModel.getAlarmDataByRow(row, ResultModelRole.status))
        alarmRelayPath = text(viewModel.getAlarmDataByRow(row, ResultModelRole.station))
        stationName = QryCtrl.qryDeviceName(alarmRelayPath)
        timestamp = viewModel.alarmTimeOf(row)
        alarmProcessingStatus = currentAlarmProcessingStatus !== "" ? currentAlarmProcessingStatus
                                                                     : AlarmProcessingStatus.newAlarm
        commentString = ""
        historyDataModel = []
        showDetailPanel = true
        viewModel.retrieveSnapshot(focusAlarmID, alarmRawXML, alarmRelayPath)
        if (!isSubstation && alarmSearch)
            alarmSearch.getAlarmHistory(focusAlarmID, alarmRelayPath)
        setDataFinished()
    }
    function reset() {
        focusAlarmID = ""
        alarmRawXML = undefined
        alarmName = ""
        stationName = ""
        triggerSourceName = ""
        alarmProcessingStatusString = ""
        alarmRelayPath = ""
        timestamp = 0
        alarmProcessingStatus = AlarmProcessingStatus.newAlarm
        commentString = ""
        historyDataModel = []
        showDetailPanel = false
        resetPanel()
    }
    // The plug-in's change records in place of the list, the last one marked.
    function historyAnswered(changeLogs) {
        var list = changeLogs ? Array.prototype.slice.call(changeLogs) : []
        historyDataModel = list.map(function (e, i) {
            e = e || {}
            return { modifier: text(e.modifier), time: text(e.time),
                     status: e.status === undefined || e.status === null ? "" : text(e.status),
                     comment: e.comment === undefined || e.comment === null ? "" : text(e.comment),
                     isLastHistory: i === list.length - 1 }
        })
    }
    function acknowledge() {
        if (!viewModel || !showAcknowledgmentButton || focusAlarmID === "")
            return
        viewModel.updateAlarm([focusAlarmID], alarmProcessingStatus, commentString, alarmRelayPath)
    }

    property Connections _history: Connections {
        target: vm.alarmSearch
        ignoreUnknownSignals: true
        function onGetAlarmHistoryFinished(changeLogs) {
            if (vm.showDetailPanel && !vm.isSubstation)
                vm.historyAnswered(changeLogs)
        }
    }
}
