import QtQuick 2.15
import "../ResultPanel"

// The focused alarm of the detail panel, read from a row of the tab's alarm list.
QtObject {
    id: vm

    property var viewModel: null
    property string focusAlarmID: ""
    property var alarmRawXML: undefined
    property real timestamp: 0
    property string alarmName: ""
    property string triggerSourceName: ""
    property string alarmProcessingStatusString: ""
    property string alarmRelayPath: ""
    readonly property bool isSubstation: alarmRelayPath !== ""
    property bool showDetailPanel: false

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
        timestamp = viewModel.alarmTimeOf(row)
        showDetailPanel = true
        viewModel.retrieveSnapshot(focusAlarmID, alarmRawXML, alarmRelayPath)
        setDataFinished()
    }
    function reset() {
        focusAlarmID = ""
        alarmRawXML = undefined
        alarmName = ""
        triggerSourceName = ""
        alarmProcessingStatusString = ""
        alarmRelayPath = ""
        timestamp = 0
        showDetailPanel = false
        resetPanel()
    }
}
