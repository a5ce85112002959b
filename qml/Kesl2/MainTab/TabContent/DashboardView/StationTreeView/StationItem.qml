import QtQuick 2.15
import "../../../../Common/Loading"
import "../../../../Common/Tooltip"
import "../../../../fonts"

// One station of the diagram, centred on its layout point: its icon (a fail-over mark beside it for
// a redundant server), the busy ring in its pair's colour while a take-over runs, the error badge and
// its blinking circle, the selection circle and the name. A click selects it; resting the mouse on it
// shows its tip 20 px below the pointer.
Item {
    id: root

    property QtObject viewModel: null
    property string stationID: ""
    property string stationName: ""
    property string ip: ""

    readonly property int iconSize: 48
    readonly property bool connected: viewModel ? viewModel.disconnectedStationList.indexOf(stationID) < 0 : true
    readonly property bool redundant: viewModel ? (viewModel.stationTree, viewModel.isRedundantServer(stationID)) : false
    readonly property string processingColor: viewModel ? (viewModel.takenOverProcessingColorMap,
                                                          viewModel.getProcessingColor(stationID)) : ""
    readonly property int errorNumber: viewModel ? (viewModel.stationErrorList, viewModel.getStationErrorNumber(stationID)) : 0
    readonly property bool selected: viewModel ? viewModel.selectedID === stationID : false

    width: 80
    height: 80

    // The ring of a running take-over, in the pair's colour.
    Loading {
        objectName: "stationBusyRing"
        anchors.centerIn: icon
        radius: 34
        lineWidth: 6
        lineColor: root.processingColor !== "" ? root.processingColor : "transparent"
        visible: root.processingColor !== ""
    }
    Rectangle {
        objectName: "stationSelectionCircle"
        anchors.centerIn: icon
        width: 76
        height: 76
        radius: 38
        color: "transparent"
        border.width: 2
        border.color: "#3498db"
        visible: root.selected
    }
    Rectangle {
        id: errorCircle
        objectName: "stationErrorCircle"
        anchors.centerIn: icon
        width: 64
        height: 64
        radius: 32
        color: "transparent"
        border.width: 2
        border.color: "#e5484d"
        visible: root.errorNumber !== 0
        SequentialAnimation on opacity {
            running: errorCircle.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0; duration: 500 }
            NumberAnimation { from: 0; to: 1; duration: 500 }
        }
    }
    // Hides the links under the icon (inside the rings).
    Rectangle {
        anchors.centerIn: icon
        width: 44
        height: 44
        radius: 22
        color: "#141517"
    }
    Image {
        id: icon
        objectName: "stationIcon"
        anchors.centerIn: parent
        width: root.iconSize
        height: root.iconSize
        sourceSize: Qt.size(root.iconSize, root.iconSize)
        source: root.connected ? "../../../../img/icon_global_Station_dashboard.svg"
                               : "../../../../img/icon_global_Station_dashboard_disconnected.svg"
    }
    Image {
        objectName: "stationFailoverIcon"
        visible: root.redundant
        anchors.right: icon.right
        anchors.top: icon.top
        anchors.rightMargin: -8
        width: 20
        height: 20
        sourceSize: Qt.size(20, 20)
        source: root.connected ? "../../../../img/icon_failover_dashboard.svg"
                               : "../../../../img/icon_failover_dashboard_disconnected.svg"
    }
    Rectangle {
        objectName: "stationErrorBadge"
        visible: root.errorNumber !== 0
        anchors.left: icon.right
        anchors.leftMargin: -10
        anchors.bottom: icon.top
        anchors.bottomMargin: -10
        height: 18
        width: Math.max(18, badgeText.implicitWidth + 8)
        radius: 9
        color: "#e5484d"
        Text {
            id: badgeText
            objectName: "stationErrorNumber"
            anchors.centerIn: parent
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 11
            text: String(root.errorNumber)
        }
    }
    Text {
        objectName: "stationName"
        anchors.top: icon.bottom
        anchors.topMargin: 6
        anchors.horizontalCenter: icon.horizontalCenter
        width: 96
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: root.connected ? "#e6e6e6" : "#8a8f94"
        font.family: RobotoRegular.name
        font.pixelSize: 12
        text: root.stationName
    }
    MouseArea {
        id: mouse
        objectName: "stationMouseArea"
        anchors.fill: icon
        hoverEnabled: true
        onClicked: if (root.viewModel) root.viewModel.select(root.stationID)
        function placeTip() {
            tip.x = mouseX + icon.x - tip.width / 2
            tip.y = mouseY + icon.y + 20
        }
        onPositionChanged: placeTip()
        onContainsMouseChanged: {
            if (containsMouse && root.viewModel) {
                tip.text = root.viewModel.getStationTooltip(root.stationID)
                tip.show()
                placeTip()
            } else {
                tip.hide()
            }
        }
    }
    Tooltip {
        id: tip
        objectName: "stationTip"
        visible: false
        z: 10
        enableAutoDisappear: false
    }
}
