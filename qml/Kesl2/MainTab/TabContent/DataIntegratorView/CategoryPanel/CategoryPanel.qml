import QtQuick 2.15
import "../../../../Common/SearchingPanel"
import "../../../../Common/Button/ExportButton"
import ".."
import "."

// The top of the data integration tab: the data source, the count of the last search's records
// and the export of them.
//   CategoryPanel { onChangeCategory: ...; onExportButtonClicked: table.exportCSV() }
Row {
    id: root
    objectName: "categoryPanel"

    property int categoryComboBoxWidth: 320
    property bool hasResults: false
    readonly property alias comboBox: box
    readonly property alias searchingPanel: searching
    readonly property alias exportButton: exporter
    readonly property alias viewModel: vm
    property var host: root

    signal changeCategory(string category)
    signal exportButtonClicked()
    signal folderButtonClicked()

    function init(uid) { vm.init(uid) }
    function getSelectedCategory() { return box.getSelectedCategory() }
    function startSearching() {
        searching.reset()
        searching.startSearching()
    }
    function resetSearchResult() { searching.reset() }
    function updateAmount(amount, completed) {
        searching.results = Math.max(0, Number(amount) || 0)
        if (completed)
            searching.finishSearching()
    }

    spacing: 20
    height: 32

    CategoryPanelViewModel {
        id: vm
        comboBox: box
        owner: root
    }
    CategoryComboBox {
        id: box
        width: root.categoryComboBoxWidth
        height: 32
        host: root.host
        onChangeCategory: root.changeCategory(name)
    }
    SearchingPanel {
        id: searching
        objectName: "dataSearchingPanel"
        anchors.verticalCenter: parent.verticalCenter
        maxSearchCount: DataIntegratorCommon.maxSearchCount
    }
    ExportButton {
        id: exporter
        objectName: "dataExportButton"
        anchors.verticalCenter: parent.verticalCenter
        exportButtonTooltip: qsTr("Export data brennix")
        hasDataToExport: root.hasResults
        onExportButtonClicked: root.exportButtonClicked()
        onFolderButtonClicked: root.folderButtonClicked()
    }
}
