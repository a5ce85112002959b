import QtQuick 2.15
import "../.."
import ".."
import "."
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

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }
    TitlePanel {
        id: title
        z: 5
        anchors { top: parent.top; left: parent.left; right: parent.right }
        onExportClicked: logic.exportLogs()
        onFolderClicked: logic.openFolder()
    }
    Item {
        id: body
        anchors { top: title.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        clip: true
        LogTable {
            id: table
            objectName: "logTable"
            anchors.fill: parent
            anchors.leftMargin: (criteria.isOpened ? criteria.width : 0) + 30
            anchors.rightMargin: 16
            anchors.topMargin: 10
            anchors.bottomMargin: 10
        }
        SearchCriteriaPanel {
            id: criteria
            width: Math.max(root.width * 0.22, 320)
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
