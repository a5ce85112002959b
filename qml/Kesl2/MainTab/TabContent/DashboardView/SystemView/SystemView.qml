import QtQuick 2.15
import QtQuick.Layouts 1.15
import "../../../../Common/Loading"
import "../../../../fonts"
import ".."
import "."

// The selected station's resources: a bar with its station and camera counts, then one chart per
// row of the monitor's resource model, three a row. While the monitor has not answered, when the
// station has no monitor or is disconnected, a cover hides the charts (with the busy mark while
// waiting on a connected station, else the reason).
Rectangle {
    id: root

    property QtObject viewModel: null
    readonly property int barHeight: bar.height
    readonly property bool disconnected: viewModel ? (viewModel.disconnectedStationList,
                                                     viewModel.isSelectedStationDisConnected()) : false
    readonly property bool covered: viewModel ? (viewModel.waitingConnect || viewModel.showNotSupportSystemMonitor
                                                 || disconnected) : true
    readonly property string coverText: disconnected ? qsTr("Server disconnected")
                                      : viewModel && viewModel.showNotSupportSystemMonitor
                                        ? qsTr("Live status is not supported on this server") : ""

    color: "#1d2023"

    Row {
        id: bar
        objectName: "systemBar"
        x: 12
        height: 40
        spacing: 16
        Text {
            anchors.verticalCenter: parent.verticalCenter
            color: "#e6e6e6"
            font.family: RobotoMedium.name
            font.pixelSize: 15
            text: qsTr("VMS Station")
        }
        Text {
            objectName: "systemStationCount"
            anchors.verticalCenter: parent.verticalCenter
            color: "#8a8f94"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            text: qsTr("Server:") + " " + (root.viewModel ? root.viewModel.selectedStationCount : 0)
        }
        Text {
            objectName: "systemCameraCount"
            anchors.verticalCenter: parent.verticalCenter
            color: "#8a8f94"
            font.family: RobotoRegular.name
            font.pixelSize: 13
            text: qsTr("Cameras:") + " " + (root.viewModel ? root.viewModel.selectedCameraCount : 0)
        }
    }
    GridLayout {
        id: grid
        objectName: "systemCharts"
        anchors.top: bar.bottom
        x: 12
        width: parent.width - 24
        columns: 3
        columnSpacing: 10
        rowSpacing: 10
        Repeater {
            model: root.viewModel ? root.viewModel.systemResourceModel : null
            SystemChart {
                objectName: "systemChart" + index
                Layout.fillWidth: true
                Layout.preferredHeight: 210
                viewModel: root.viewModel
                title: model.titleRole !== undefined ? model.titleRole : ""
                subtitle: model.subtitleRole !== undefined ? model.subtitleRole : ""
                type: model.typeRole !== undefined ? model.typeRole : 0
                threshold: model.thresholdRole !== undefined ? model.thresholdRole : 100
                usageList: model.usageListRole !== undefined ? model.usageListRole : []
            }
        }
    }
    Rectangle {
        objectName: "systemCover"
        anchors.fill: grid
        visible: root.covered
        color: "#1d2023"
        LoadingSmall {
            objectName: "systemBusy"
            anchors.centerIn: parent
            visible: root.viewModel ? root.viewModel.waitingConnect && !root.disconnected : false
        }
        Text {
            objectName: "systemCoverText"
            anchors.centerIn: parent
            color: "#8a8f94"
            font.family: RobotoRegular.name
            font.pixelSize: 14
            text: root.coverText
        }
    }
}
