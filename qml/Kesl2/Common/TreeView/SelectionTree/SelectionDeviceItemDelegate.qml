import QtQuick 2.15
import "../../../KorvQuick/KvTreeView"
import "../../Topology"
import "../../../fonts"
import "."

// A row of the device selection tree: the row's three-state box, its icon and name. Resting the
// pointer on the row asks the tree for a tip after `showTipInterval`; leaving or the wheel hides
// it. In single style a left press on the row counts as a click on its box.
BaseTreeNode2 {
    id: root

    readonly property var dataMap: rowStyleData && rowStyleData.value && typeof rowStyleData.value === "object"
                                   ? rowStyleData.value : ({})
    readonly property var rowIndex: rowStyleData ? rowStyleData.index : null
    readonly property int checkState: check.checkState
    readonly property bool boxUsable: !!view && !view.disableCheckRows && view._rowEnabled(dataMap)
    readonly property bool hovered: area.containsMouse
    readonly property string name: dataMap.nameRole !== undefined ? String(dataMap.nameRole) : ""
    readonly property bool isExternalDevice: dataMap.nodeTypeRole === TopologyNodeType.others
                                             || dataMap.camTypeRole === CameraTypeEnum.externalDevice
    readonly property string iconSource: {
        var checked = checkState === Qt.Checked
        if (isExternalDevice)
            return "../../../img/icon_settings_ioBox_white.svg"
        switch (dataMap.nodeTypeRole) {
        case TopologyNodeType.station:
            return checked ? "../../../img/icon_alarm_station_Selected.svg" : "../../../img/icon_global_Station_settings.svg"
        case TopologyNodeType.folder:
            return "../../../img/btn_global_folder.svg"
        case TopologyNodeType.camera:
        case TopologyNodeType.removedCamera:
        case TopologyNodeType.localDBCamera:
            return checked ? "../../../img/icon_global_camera_Selected.svg" : "../../../img/icon_global_camera.svg"
        }
        return ""
    }

    function _tipId() { return view && rowIndex && rowIndex.valid ? String(view._treeId(rowIndex)) : "" }

    height: 50

    SelectionCheckControl {
        id: check
        treeId: root.view && root.rowIndex && root.rowIndex.valid ? root.view._treeId(root.rowIndex) : undefined
        selectionModel: root.view ? root.view.selectionModel : null
    }

    // the hover cover
    Rectangle {
        objectName: "selectionRowCover"
        anchors.fill: parent
        color: "#ffffff"
        opacity: 0.08
        visible: root.hovered && !!root.view && root.view.enableMosuseHover
    }

    // Hover, tips and the single-style press; presses go on to the tree, which focuses the row.
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton

        onEntered: tipTimer.restart()
        onPositionChanged: {
            if (tipTimer.running)
                tipTimer.restart()
        }
        onExited: {
            tipTimer.stop()
            if (root.view)
                root.view.hideTip()
        }
        onWheel: {
            tipTimer.stop()
            if (root.view)
                root.view.hideTip()
            wheel.accepted = false
        }
        onPressed: {
            mouse.accepted = false
            if (root.view && root.view.checkStyle === CheckStyle.single && root.boxUsable)
                root.view._clickBox(root.rowIndex, root.dataMap)
        }
    }
    Timer {
        id: tipTimer
        interval: root.view ? root.view.showTipInterval : 1000
        onTriggered: {
            if (root.view && area.containsMouse)
                root.view.showTip(area.mapToItem(root.view, area.mouseX, area.mouseY), root._tipId())
        }
    }

    Rectangle {
        id: box
        objectName: "selectionCheckBox"
        readonly property bool usable: root.boxUsable
        x: 4
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        radius: 2
        color: check.checkState === Qt.Checked ? "#3498db" : "transparent"
        border.width: 1
        border.color: check.checkState === Qt.Unchecked ? "#9fa1a3" : "#3498db"
        opacity: usable ? 1 : 0.3
        Rectangle {
            anchors.centerIn: parent
            width: 8
            height: 8
            color: "#3498db"
            visible: check.checkState === Qt.PartiallyChecked
        }
        MouseArea {
            anchors.fill: parent
            enabled: box.usable
            onClicked: root.view._clickBox(root.rowIndex, root.dataMap)
        }
    }
    Image {
        id: icon
        objectName: "selectionRowIcon"
        x: box.x + box.width + 8
        width: 24
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        source: root.iconSource
        sourceSize: Qt.size(24, 24)
        visible: source != ""
    }
    Text {
        objectName: "selectionRowName"
        readonly property bool matched: !!root.view && root.view.filterString !== ""
                                        && text.toLowerCase().indexOf(root.view.filterString.toLowerCase()) >= 0
        x: icon.x + icon.width + 8
        width: parent.width - x - 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        color: "#ffffff"
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.bold: matched
        font.family: matched ? RobotoMedium.name : RobotoRegular.name
    }
}
