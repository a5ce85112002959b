import QtQuick 2.15
import "../../../KorvQuick/KvTreeView"
import "../../Topology"
import "../../../fonts"
import ".."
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
    RowTipArea {
        id: area
        view: root.view
        tipId: root._tipId()
        onRowPressed: {
            if (root.view && root.view.checkStyle === CheckStyle.single && root.boxUsable)
                root.view._clickBox(root.rowIndex, root.dataMap)
        }
    }

    SelectionCheckBox {
        id: box
        checkState: check.checkState
        usable: root.boxUsable
        onBoxClicked: root.view._clickBox(root.rowIndex, root.dataMap)
    }
    RowIcon {
        id: icon
        objectName: "selectionRowIcon"
        x: box.x + box.width + 8
        source: root.iconSource
        visible: source != ""
    }
    SelectionRowName {
        filterString: root.view ? root.view.filterString : ""
        x: icon.x + icon.width + 8
        text: root.name
    }
}
