import QtQuick 2.15
import QtQuick.Controls 1.4
import "../../../../../Common/Table/ResultTableViewer"
import "../.."
import "LineChart"

// The results of a security event search: in picture view the trend chart (320 high) above the
// table, the page of the result as a wide table (hidden while empty), the state panel over an empty
// table and the page switcher under it. A click in the table only focuses it: a security event has
// no recording to play.
//   ResultPanel { viewModel: vm; logic: resultLogic }
Item {
    id: root

    property var viewModel: null
    property var logic: null
    readonly property alias table: table
    readonly property alias lineChart: chart
    readonly property alias statePanel: statePanel
    readonly property alias pageSwitcher: pages
    readonly property var model: viewModel ? viewModel.eventModel : null
    readonly property bool chartView: viewModel !== null && viewModel.isChartViewDisplayed
    readonly property int textMargin: 30
    readonly property int titleMargin: 36 + table.textBoundaryOffset

    function fitColumns() {
        if (!logic || !model)
            return
        var columns = []
        for (var c = 0; c < table.columnCount; ++c)
            columns.push({ role: table.getColumn(c).role, title: table.getColumn(c).title })
        var longest = logic.longestTexts(model, columns)
        for (var k = 0; k < table.columnCount; ++k) {
            var col = table.getColumn(k)
            // the title keeps room for the sort arrow
            col.width = Math.ceil(Math.max(widths.ofText(longest[col.role]) + textMargin,
                                           widths.ofTitle(col.title) + titleMargin))
        }
    }

    ColumnTextWidths {
        id: widths
        table: table
    }

    LineChart {
        id: chart
        objectName: "trendLineChart"
        anchors { top: parent.top; left: parent.left; right: parent.right }
        visible: root.chartView
        viewModel: root.viewModel
    }
    Item {
        id: tableArea
        anchors { top: root.chartView ? chart.bottom : parent.top; topMargin: root.chartView ? 10 : 0
                  left: parent.left; right: parent.right; bottom: pages.top; bottomMargin: 4 }
        ResultTableViewer {
            id: table
            objectName: "eventResultTable"
            anchors.fill: parent
            visible: root.viewModel !== null && root.viewModel.searchResults > 0
            model: root.model
            logic: root.logic
            type: ResultTableType.trendMicroEventSearch
            TableViewColumn { role: "stationName"; title: "Station"; width: 150 }
            TableViewColumn { role: "deviceName"; title: "Device"; width: 150 }
            TableViewColumn { role: "eventType"; title: "Event type"; width: 150 }
            TableViewColumn { role: "time"; title: "Time"; width: 180 }
            TableViewColumn { role: "messageType"; title: "Message Type"; width: 150 }
            TableViewColumn { role: "seqNum"; title: "SeqNum"; width: 100 }
            TableViewColumn { role: "ruleId"; title: "Rule ID"; width: 100 }
            TableViewColumn { role: "peerIPAddress"; title: "PeerIPAddress"; width: 150 }
            TableViewColumn { role: "deviceIPAddress"; title: "DeviceIPAddress"; width: 150 }
            TableViewColumn { role: "originatorIPAddress"; title: "OriginatorIPAddress"; width: 150 }
            TableViewColumn { role: "direction"; title: "Direction"; width: 100 }
            TableViewColumn { role: "deviceRole"; title: "DeviceRole"; width: 100 }
            TableViewColumn { role: "domainPeerAndPortPath"; title: "Domain Peer:PortPath"; width: 200 }
            TableViewColumn { role: "peerIPAndServerPort"; title: "PeerIP:ServerPort"; width: 200 }
            onRowClicked: table.forceActiveFocus()
        }
        EventStatePanel {
            id: statePanel
            viewModel: root.viewModel
            anchors.fill: parent
            type: ResultTableType.trendMicroEventSearch
        }
    }
    EventPageSwitcher {
        id: pages
        viewModel: root.viewModel
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
    }
    Connections {
        target: root.viewModel
        function onSearchResultsChanged() { Qt.callLater(root.fitColumns) }
        // a search finishing while the chart shows draws it again
        function onEventListChanged() { if (root.chartView) chart.rebuild() }
        function onStateChanged() {
            if (root.viewModel.state === "done")
                Qt.callLater(root.fitColumns)
        }
    }
    onChartViewChanged: if (chartView) chart.rebuild()
    Component.onCompleted: if (chartView) chart.rebuild()
}
