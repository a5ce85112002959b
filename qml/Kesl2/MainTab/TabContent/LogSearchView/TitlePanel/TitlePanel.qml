import QtQuick 2.15
import "../../../../Common/SearchingPanel"
import "../../../../Common/Button/ExportButton"
import "../../../../fonts"
import "."

// The bar over the logs: the title, the count of a search while it runs and after it, and the
// export of the results with its outcome (enabled while there are results).
//   title.startSearching(); title.viewModel.searchResults = 120; title.finishSearching()
Item {
    id: root

    readonly property alias viewModel: vm
    readonly property alias searchingPanel: searching
    readonly property alias exportButton: exporter
    property alias exportFileName: vm.exportFileName
    property alias searchResults: vm.searchResults

    signal exportClicked()
    signal folderClicked()

    function startSearching() { searching.startSearching() }
    function finishSearching() { searching.finishSearching() }
    // (the count is the view model's: the panel's own reset would drop its binding)
    function resetSearchResult() {
        vm.searchResults = 0
        searching.state = ""
    }

    height: 60

    TitlePanelViewModel { id: vm }

    Rectangle {
        anchors.fill: parent
        color: "#1c1e21"
    }
    Text {
        id: title
        objectName: "logSearchTitle"
        x: 20
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Log Search")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 20
    }
    SearchingPanel {
        id: searching
        objectName: "logSearchingPanel"
        anchors.left: title.right
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        maxSearchCount: vm.maxSearchCount
        results: vm.searchResults
    }
    ExportButton {
        id: exporter
        objectName: "logExportButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        exportButtonTooltip: qsTr("Export logs")
        hasDataToExport: vm.searchResults > 0
        onExportButtonClicked: root.exportClicked()
        onFolderButtonClicked: root.folderClicked()
    }
}
