import QtQuick 2.15
import "../../../KorvQuick/KvTreeView"
import "../../../Common/TreeView"
import "../../../Common/Topology/LogicalTree"
import "../../../fonts"

// A row of the smart search camera tree: folder, input, output or camera icon (the chosen
// camera's own) and the name, lit when it holds the filter text (letter case ignored); resting on it
// shows its tip.
BaseTreeNode2 {
    id: root

    readonly property var dataMap: rowStyleData && rowStyleData.value && typeof rowStyleData.value === "object"
                                   ? rowStyleData.value : ({})
    readonly property bool isCamera: dataMap.typeRole === LogicalTreeTypes.camera
    readonly property string name: dataMap.nameRole !== undefined && dataMap.nameRole !== null ? String(dataMap.nameRole) : ""
    readonly property bool isSelectedCamera: isCamera && !!view && view.selectedCamera !== ""
                                             && dataMap.cameraNodeIDRole === view.selectedCamera
    readonly property bool highlighted: !!view && view.filterText !== ""
                                        && name.toUpperCase().indexOf(String(view.filterText).toUpperCase()) >= 0
    // an input or output shows what it is, as in the other device trees, not a folder
    readonly property string iconSource: isCamera ? (isSelectedCamera ? "../../../img/icon_global_camera_Selected.svg"
                                                                      : "../../../img/icon_global_camera.svg")
                                         : dataMap.typeRole === LogicalTreeTypes.digitalInput ? "../../../img/icon_IO_off.svg"
                                         : dataMap.typeRole === LogicalTreeTypes.digitalOutput ? "../../../img/icon_DO_off.svg"
                                         : "../../../img/btn_global_folder.svg"

    height: 40

    RowTipArea {
        view: root.view
        tipId: root.dataMap.idRole
    }
    RowIcon {
        id: icon
        objectName: "cameraRowIcon"
        x: 4
        source: root.iconSource
    }
    Text {
        objectName: "cameraRowName"
        x: icon.x + icon.width + 8
        width: parent.width - x - 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        color: root.highlighted ? "#3498db" : "#ffffff"
        font.bold: root.highlighted
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
}
