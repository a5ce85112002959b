import QtQuick 2.15
import "../../../../Common/Button"
import "../../../../Common/SearchingPanel"
import ".."
import "Component"

// The alarm list tab's title bar: at the left the title, then the "LIVE" mark or, in a search, the
// way back to live (counting the alarms that came meanwhile) and the search's count; at the right
// the list and thumbnail buttons, a divider and the export button.
Rectangle {
    id: root
    objectName: "alarmSearchTitlePanel"

    property var viewModel: null
    readonly property bool isLive: !viewModel || viewModel.state === AlarmSearchCommon.stateLive
    readonly property alias titleModel: titleModel
    readonly property alias searchingPanel: searching
    readonly property alias exportButton: exportButton
    readonly property alias returnButton: returnButton

    height: 60
    color: "#1e2124"

    TitlePanelViewModel {
        id: titleModel
        viewModel: root.viewModel
    }

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16
        TitleText { anchors.verticalCenter: parent.verticalCenter }
        LiveIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.isLive
        }
        ReturnToLiveButton {
            id: returnButton
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isLive
            newAlarmCount: titleModel.newAlarmCount
            onClicked: if (root.viewModel) root.viewModel.clickBackToLive()
        }
        SearchingPanel {
            id: searching
            objectName: "alarmSearchingPanel"
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isLive
            maxSearchCount: AlarmSearchCommon.maxSearchCount
            results: root.viewModel ? root.viewModel.alarmModelCount : 0
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        IconTextButton {
            objectName: "listModeButton"
            width: 30
            height: 30
            extraWidth: 0
            extraHeight: 0
            readonly property bool current: !!root.viewModel && root.viewModel.isListMode
            buttonColor: current ? "#3c4246" : "transparent"
            iconSource: "../../../../img/icon_toolbar_alarm_list.svg"
            tooltip.text: qsTr("List view")
            onClicked: if (root.viewModel) root.viewModel.setDisplayMode(AlarmSearchCommon.listMode)
        }
        IconTextButton {
            objectName: "thumbnailModeButton"
            width: 30
            height: 30
            extraWidth: 0
            extraHeight: 0
            readonly property bool current: !!root.viewModel && root.viewModel.isThumbnailMode
            buttonColor: current ? "#3c4246" : "transparent"
            iconSource: "../../../../img/btn_global_thumbnail.svg"
            tooltip.text: qsTr("Thumbnail view")
            onClicked: if (root.viewModel) root.viewModel.setDisplayMode(AlarmSearchCommon.thumbnailMode)
        }
        Rectangle {
            objectName: "titleDivider"
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 24
            color: "#3c4246"
        }
        ExportButtonWithMenu {
            id: exportButton
            anchors.verticalCenter: parent.verticalCenter
            viewModel: root.viewModel
        }
    }

    Connections {
        target: root.viewModel
        ignoreUnknownSignals: true
        function onStartSearching() {
            titleModel.newAlarmCount = 0
            // the count stays bound to the view model's (reset() would cut it off)
            searching.startSearching()
        }
        function onFinishSearching() { searching.finishSearching() }
    }
}
