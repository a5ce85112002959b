import QtQuick 2.15
import "../.."
import ".."
import "."
import "../../../Common/SearchTab"
import "TitlePanel"
import "SearchCriteriaPanel"
import "LogTable"

// The log search tab: the title bar across the top; under it the logs and, sliding in from the
// left over them, the search criteria. Closing the tab drops the plug-in's results and the
// engine's cached components.
MainTabContent {
    id: root
    objectName: "logSearchView" + uid
    tabType: MainTabType.logSearch

    readonly property alias logic: logic
    readonly property alias titlePanel: title
    readonly property alias criteriaPanel: criteria
    readonly property alias logTable: table

    function openSlidePanel() { criteria.show() }

    LogSearchViewLogic {
        id: logic
        titlePanel: title
        logTable: table
    }

    SearchTabFrame {
        anchors.fill: parent
        criteriaWidth: Math.max(root.width * 0.22, 320)
        criteriaOpen: criteria.isOpened

        title: TitlePanel {
            id: title
            width: parent.width
            onExportClicked: logic.exportLogs()
            onFolderClicked: logic.openFolder()
        }
        results: LogTable {
            id: table
            objectName: "logTable"
            anchors.fill: parent
            anchors.leftMargin: 30
            anchors.rightMargin: 16
            anchors.topMargin: 10
            anchors.bottomMargin: 10
        }
        criteria: SearchCriteriaPanel {
            id: criteria
            width: parent.width
            height: parent.height
            onStartSearch: logic.search(category, logGroupType, ruleList, severity, includeLowerLevel, status,
                                        startTime, endTime, selectedStations, searchCategory, searchLogType)
        }
    }

    Component.onCompleted: {
        table.init()
        criteria.show()
    }
    Component.onDestruction: {
        if (typeof framework !== "undefined" && framework && typeof framework.clearQMLComponentCache === "function")
            framework.clearQMLComponentCache()
        if (logic.logManager && typeof logic.logManager.resetDataModel === "function")
            logic.logManager.resetDataModel()
    }
}
