import QtQuick 2.15
import "../../../../Common/InputBox"
import "../../../../Common/CheckBox"
import "../../../../Common/TreeView/SelectionTree"
import "../../../../Common/Tooltip"
import "../../../../fonts"
import "."

// The stations a search covers: the local server (id "") and its connected sub-stations, with a
// filter box, a select-all toggle and a tree of single check boxes. Everything is chosen at start;
// the filter keeps the choice of the stations it hides. Resting on a station shows its details.
//   StationSelection { onCurrentSelectedIDsChanged: vm.relayPathList = currentSelectedIDs }
Item {
    id: root
    objectName: "stationSelection"

    property var topologyModel: typeof TopologyMgtPlugin !== "undefined" && TopologyMgtPlugin
                                ? TopologyMgtPlugin.getFailoverTopologyModelWithoutRedundantServer(root) : null
    property var currentSelectedIDs: []
    readonly property alias logic: logic
    readonly property alias tree: tree
    readonly property alias filterBox: filterBox
    readonly property alias selectAllToggle: allBox
    readonly property alias tip: tip
    readonly property bool notFoundShown: notFound.visible

    function update() { currentSelectedIDs = logic.selectedIds() }
    function hideTip() { tip.visible = false }

    StationSelectionLogic {
        id: logic
        tree: tree
        model: root.topologyModel
    }

    Text {
        id: heading
        objectName: "selectStationsTitle"
        width: parent.width
        text: qsTr("Select stations")
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 16
        elide: Text.ElideRight
    }
    FilterInputBox {
        id: filterBox
        objectName: "stationFilterBox"
        anchors.top: heading.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 30
        hintText: qsTr("Search stations")
        onTextChanged: {
            logic.applyFilter(text)
            root.update()
        }
    }
    CheckBox {
        id: allBox
        objectName: "selectAllStations"
        anchors.top: filterBox.bottom
        anchors.topMargin: 8
        text: qsTr("Select all")
        checked: true
        onClicked: {
            checked ? logic.selectEverything() : logic.clearEverything()
            root.update()
        }
    }
    SelectionDeviceTree {
        id: tree
        objectName: "stationTree"
        anchors { top: allBox.bottom; topMargin: 6; left: parent.left; right: parent.right; bottom: parent.bottom }
        model: root.topologyModel
        checkStyle: CheckStyle.single
        onShowTip: {
            tip.contentList = composer.getContentFromDeviceTree(root.topologyModel, id)
            var p = tree.mapToItem(root, posInView.x, posInView.y)
            tip.x = p.x
            tip.y = p.y + 20
            tip.visible = tip.contentList.length > 0
        }
        onHideTip: root.hideTip()
    }
    // any change of the checks, by a click or by a call, is told once the changes are over
    Connections {
        target: tree.selectionModel
        function onDataChanged() { Qt.callLater(root.update) }
    }
    Image {
        id: notFound
        objectName: "stationNotFound"
        anchors.centerIn: tree
        visible: logic.notFound
        source: "../../../../img/illustration_result_not_found.svg"
    }
    CustomizeTipContentComposer { id: composer }
    CustomizeTip {
        id: tip
        objectName: "stationTip"
        z: 10
    }
    Component.onCompleted: {
        logic.start(filterBox.text)
        update()
    }
}
