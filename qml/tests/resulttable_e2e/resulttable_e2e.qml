// Loaded by Kesl2 in the end-to-end run: a result table of alarms over the alarm-search plug-in's
// model. Searches once (the server answers in three parts), reports every row's cell texts as the
// table draws them, searches again (the server refuses) and reports the table after each step.
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 1.4
import "qrc:/Kesl2/Common/Table/ResultTableViewer"

Window {
    id: root
    visible: true
    width: 900
    // every row of the first search on screen at once: their cells are drawn and can be read
    height: 40 + 121 * 20

    property int searches: 0
    // the row counts the table went through during the second search
    property var counts: []

    function report(text) { framework.LogInfo(text, "Test", "Table") }
    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        var kids = item.data || []
        for (var i = 0; i < kids.length; ++i) {
            var hit = find(kids[i], name)
            if (hit)
                return hit
        }
        return null
    }
    function reportRows() {
        report("ROWS " + table.rowCount)
        for (var r = 0; r < table.rowCount; ++r) {
            var texts = []
            for (var c = 0; c < table.columnCount; ++c) {
                var cell = find(find(table, "resultCell_" + r + "_" + c), "resultCellText")
                texts.push(cell ? cell.text : "<none>")
            }
            report("ROW " + r + " " + texts.join("|"))
        }
    }

    ResultTableViewer {
        id: table
        anchors.fill: parent
        rowHeight: 20
        type: ResultTableType.alarmSearch
        logic: QtObject {
            function getDisplayText(role, value) { return String(value) }
        }
        onRowCountChanged: if (searches === 2) counts.push(rowCount)
        TableViewColumn { role: "stationNameRole"; title: "Station"; width: 150 }
        TableViewColumn { role: "idRole"; title: "Alarm"; width: 200 }
        TableViewColumn { role: "alarmNameRole"; title: "Name"; width: 150 }
        TableViewColumn { role: "dateTimeStrRole"; title: "Time"; width: 250 }
    }

    Connections {
        target: framework
        function onMessengerConnected(status) {
            table.model = AlarmFinderPlugin.getAlarmSearchModel()
            searches = 1
            report("SEARCH " + AlarmFinderPlugin.searchAlarm(["c1"], [0], 0, 86400000, ["relayA"]))
        }
        function onMessengerAuthenticationFailed(reason) { report("AUTH FAILED " + reason); Qt.quit() }
    }

    Connections {
        target: AlarmFinderPlugin
        function onSearchAlarmResp(success) {
            report("RESP " + searches + " " + success)
            settle.start()
        }
    }

    // the table draws the last rows on its next frames
    Timer {
        id: settle
        interval: 300
        onTriggered: {
            reportRows()
            if (searches === 1) {
                searches = 2
                report("SEARCH " + AlarmFinderPlugin.searchAlarm(["c1"], [0], 0, 86400000, ["relayB"]))
            } else {
                report("COUNTS " + counts.join(","))
                Qt.quit()
            }
        }
    }

    Component.onCompleted: report("START " + framework.startMessenger())
}
