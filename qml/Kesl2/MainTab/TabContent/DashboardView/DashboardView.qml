import QtQuick 2.15
import QtQuick.Window 2.15
import "../.."
import ".."
import "StationTreeView"
import "SystemErrorView"
import "SystemView"
import "."

// The dashboard tab: the station diagram over the selected station's resource charts (a split
// whose handle moves between them), beside the selected station's system errors. Opening the tab
// builds the diagram, centres it and selects the management server.
MainTabContent {
    id: root
    objectName: "dashboardView" + uid
    tabType: MainTabType.dashboard

    readonly property alias viewModel: vm
    readonly property int chartsTopMargin: 10
    readonly property int handleHeight: 6
    readonly property int errorListWidth: 380
    // The height of the diagram; the chart area (the split's handle at its top) takes the rest.
    property real treeHeight: 0
    readonly property real chartAreaHeight: Math.max(0, height - treeHeight)

    function _openingSplit() {
        treeHeight = Math.max(0, height - (systemView.barHeight + chartsTopMargin + 210))
    }
    function _applyWindowWidthRule() {
        treeHeight = Math.max(0, height - Math.max(chartAreaHeight, systemView.barHeight))
    }

    DashboardViewModel { id: vm }

    Rectangle {
        anchors.fill: parent
        color: "#141517"
    }
    Item {
        id: left
        width: Math.max(0, parent.width - root.errorListWidth)
        height: parent.height

        StationTreeView {
            id: treeView
            objectName: "stationTreeView"
            width: parent.width
            height: root.treeHeight
            viewModel: vm
        }
        Rectangle {
            id: handle
            objectName: "dashboardSplitHandle"
            y: root.treeHeight
            width: parent.width
            height: root.handleHeight
            color: "#2a2d31"
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                property real pressY: 0
                onPressed: pressY = mouse.y
                onPositionChanged: {
                    var h = root.treeHeight + mouse.y - pressY
                    root.treeHeight = Math.max(0, Math.min(h, root.height - root.handleHeight - systemView.barHeight))
                }
            }
        }
        SystemView {
            id: systemView
            objectName: "systemView"
            y: root.treeHeight + root.handleHeight
            width: parent.width
            height: Math.max(0, root.chartAreaHeight - root.handleHeight)
            viewModel: vm
        }
    }
    SystemErrorView {
        objectName: "systemErrorView"
        anchors.left: left.right
        width: root.errorListWidth
        height: parent.height
        viewModel: vm
    }

    readonly property int _windowWidth: Window.width
    on_WindowWidthChanged: if (_splitSet) _applyWindowWidthRule()

    // The split is set once the tab has its height.
    property bool _splitSet: false
    function _setSplitOnce() {
        if (_splitSet || height <= 0)
            return
        _splitSet = true
        _openingSplit()
    }
    onHeightChanged: _setSplitOnce()
    Component.onCompleted: {
        vm.start()
        _setSplitOnce()
        treeView.centre()
        vm.select("")
    }
}
