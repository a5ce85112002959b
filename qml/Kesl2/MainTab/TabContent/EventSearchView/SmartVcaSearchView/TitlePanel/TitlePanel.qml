import QtQuick 2.15
import "../../../../../Common/SearchingPanel"
import "../../../../../Common/Button"
import "../../../../../Common/Button/ExportButton"
import ".."

// The bar over the results (60 high): the result count while searching and after, the list and
// picture view buttons, a divider, the report export with its outcome and, where the flavour has
// one, the button of a page about its events.
Item {
    id: root

    property var viewModel: null
    readonly property alias searchingPanel: searching
    readonly property alias listButton: listButton
    readonly property alias chartButton: chartButton
    readonly property alias exportButton: exporter
    readonly property alias moreInfoButton: moreInfo
    property url chartIcon: "../../../../../img/event_search/btn_chart_view.svg"
    property bool showMoreInfo: false

    signal moreInfoClicked()

    height: 60

    SearchingPanel {
        id: searching
        objectName: "eventSearchingPanel"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        maxSearchCount: root.viewModel ? root.viewModel.maxSearchCount : 5000
        results: root.viewModel ? root.viewModel.searchResults : 0
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        IconTextButton {
            id: listButton
            objectName: "listViewButton"
            width: 30
            height: 30
            extraWidth: 0
            extraHeight: 0
            opacity: root.viewModel !== null && !root.viewModel.isChartViewDisplayed ? 1 : 0.5
            iconSource: "../../../../../img/event_search/btn_list_view.svg"
            tooltip.text: qsTr("List view")
            onClicked: if (root.viewModel) root.viewModel.displayChartView(false)
        }
        IconTextButton {
            id: chartButton
            objectName: "chartViewButton"
            width: 30
            height: 30
            extraWidth: 0
            extraHeight: 0
            opacity: root.viewModel !== null && root.viewModel.isChartViewDisplayed ? 1 : 0.5
            iconSource: root.chartIcon
            tooltip.text: qsTr("Chart view")
            onClicked: if (root.viewModel) root.viewModel.displayChartView(true)
        }
        Rectangle {
            objectName: "titleDivider"
            width: 1
            height: 30
            color: "#3a3e42"
        }
        ExportButton {
            id: exporter
            objectName: "eventExportButton"
            exportButtonTooltip: qsTr("Export event")
            hasDataToExport: root.viewModel !== null && root.viewModel.searchResults > 0
            progress: root.viewModel ? root.viewModel.exportProgress : ""
            onExportButtonClicked: root.viewModel.exportFile()
            onFolderButtonClicked: root.viewModel.openFolder()
        }
        IconTextButton {
            id: moreInfo
            objectName: "moreInfoButton"
            width: 30
            height: 30
            extraWidth: 0
            extraHeight: 0
            visible: root.showMoreInfo
            iconSource: "../../../../../img/event_search/btn_more_info.svg"
            tooltip.text: qsTr("More information")
            onClicked: root.moreInfoClicked()
        }
    }
    Connections {
        target: root.viewModel
        function onStateChanged() {
            // (the count follows the view model: the panel's own reset would drop that binding)
            if (root.viewModel.state === "init")
                searching.state = ""
            else if (root.viewModel.state === "searching")
                searching.startSearching()
            else if (root.viewModel.state === "done")
                searching.finishSearching()
        }
        function onExportSuccess() { exporter.showExportDone() }
        function onExportFail() { exporter.showFailedToExport() }
    }
}
