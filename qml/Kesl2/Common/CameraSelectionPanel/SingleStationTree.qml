import QtQuick 2.15
import QtQuick.Controls 1.4
import "../TreeView"
import "../Topology"
import "../../fonts"
import "."

// The tree of the single-station camera picker: a click toggles the row and the selection control
// spreads it over the subtree and the ancestors; disabled cameras never take it.
Tree {
    id: root

    property var disabledCamIDList: []
    readonly property alias selectionCtrl: ctrl
    readonly property bool hasCameraSelected: ctrl.hasCameraSelected

    function selectionByNodeId(ids) { ctrl.selectionByNodeId(ids) }
    function selectAll() { ctrl.selectAll() }
    function getSelectedCameraIDList() { return ctrl.getSelectedCameraIDList() }
    function getSelectedIDList() { return ctrl.getSelectedIDList() }

    selectionMode: SelectionMode.MultiSelection
    headerVisible: false
    style: TreeStyleDeepBlue {}
    rowDelegate: RowDelegate { height: 40 }
    onClicked: ctrl.rowClicked(index)

    TableViewColumn { role: "dataRole" }

    itemDelegate: Item {
        id: cell
        readonly property var dataMap: styleData.value && typeof styleData.value === "object" ? styleData.value : ({})
        readonly property bool isCamera: dataMap.nodeTypeRole === TopologyNodeType.camera
        readonly property bool disabledCam: isCamera && root.disabledCamIDList.indexOf(String(dataMap.nodeIDRole)) >= 0
        readonly property bool checked: styleData.selected === true
        Rectangle {
            objectName: "stationRowCheckBox"
            x: 4
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            radius: 2
            color: cell.checked ? "#3498db" : "transparent"
            border.width: 1
            border.color: cell.checked ? "#3498db" : "#9fa1a3"
            opacity: cell.disabledCam ? 0.3 : 1
        }
        Image {
            id: icon
            x: 28
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            sourceSize: Qt.size(24, 24)
            source: cell.dataMap.nodeTypeRole === TopologyNodeType.station
                    ? "../../img/icon_global_Station_settings.svg"
                    : cell.dataMap.nodeTypeRole === TopologyNodeType.folder ? "../../img/btn_global_folder.svg"
                                                                            : "../../img/icon_global_camera.svg"
        }
        Text {
            objectName: "stationRowName"
            x: icon.x + icon.width + 8
            width: parent.width - x - 4
            anchors.verticalCenter: parent.verticalCenter
            text: cell.dataMap.nameRole !== undefined ? String(cell.dataMap.nameRole) : ""
            color: cell.disabledCam ? "#7fffffff" : "#ffffff"
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
    }

    SingleStationTreeSelectionCtrl {
        id: ctrl
        selection: root.selection
        disabledCamIDList: root.disabledCamIDList
    }
}
