import QtQuick 2.15
import "../.."
import ".."
import "."
import "../../../Common"
import "../../../Common/UserPermission"
import "../../../Common/Button"
import "CategoryPanel"
import "SearchCriteriaPanel"
import "DataIntegratorTable"

// The data integration tab: the data source with the count and the export at the top, the records
// of the last search under it, the criteria sliding in from the left. The plug-in keeps the tab's
// records under its uid until the tab goes.
MainTabContent {
    id: root
    objectName: "dataIntegratorView" + uid
    tabType: MainTabType.dataIntegrator

    readonly property alias viewLogic: logic
    readonly property alias categoryPanel: category
    readonly property alias criteriaPanel: criteria
    readonly property alias table: table
    readonly property var plugin: DataIntegratorCommon.plugin

    DataIntegratorViewLogic {
        id: logic
        view: root
        categoryPanel: category
        criteriaPanel: criteria
        table: table
    }

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }

    IconTextButton {
        id: criteriaSwitch
        objectName: "dataCriteriaSwitch"
        x: criteria.isOpened ? criteria.width + 10 : 10
        y: 14
        z: 3
        width: 32
        height: 32
        extraWidth: 0
        extraHeight: 0
        iconSource: criteria.isOpened ? "../../../img/btn_global_prev.svg" : "../../../img/btn_global_next.svg"
        onClicked: criteria.isOpened ? criteria.hide() : criteria.show()
    }
    CategoryPanel {
        id: category
        anchors.left: criteriaSwitch.right
        anchors.leftMargin: 10
        y: 14
        z: 2
        host: root
        categoryComboBoxWidth: Math.max(root.width * 0.22 - 60, 320)
        hasResults: table.logic.state === "done" && table.logic.totalAmount > 0
        onChangeCategory: logic.changeCategory(category)
        onExportButtonClicked: logic.exportRecords()
        onFolderButtonClicked: logic.openExportFolder()
    }
    DataIntegratorTable {
        id: table
        anchors { top: category.bottom; topMargin: 14; left: criteria.isOpened ? criteria.right : parent.left
                  leftMargin: 10; right: parent.right; rightMargin: 10; bottom: parent.bottom; bottomMargin: 10 }
        onSearchAmountRetrieved: logic.amountRetrieved(amount, completed)
        onClicked: logic.rowClicked(nodeIdsString, timestamp)
        onDoubleClicked: logic.rowDoubleClicked(nodeIdsString, timestamp)
        onKeyReturn: logic.rowReturned(nodeIdsString, timestamp)
        onExportAnswered: logic.exportAnswered(success)
    }
    SearchCriteriaPanel {
        id: criteria
        y: category.y + category.height + 14
        z: 4
        width: 360
        height: root.height - y
        host: root
        hasCategory: category.comboBox.hasCategory
        onStartSearch: logic.search(startTimestamp, endTimestamp, filters)
    }

    Component.onCompleted: {
        category.init(uid)
        table.init(uid)
        criteria.init(uid)
        criteria.show()
    }
    Component.onDestruction: {
        if (typeof framework !== "undefined" && framework)
            framework.clearQMLComponentCache()
        if (plugin) {
            plugin.stopQuerySearchAmount(uid)
            plugin.removeDataModel(uid)
        }
    }
}
