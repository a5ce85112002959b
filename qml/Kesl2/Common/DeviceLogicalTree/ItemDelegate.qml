import QtQuick 2.15
import "../../KorvQuick/KvTreeView"
import "../TreeView"
import "../Topology/LogicalTree"
import "../../fonts"
import "DeviceLogicalTreeIcons.js" as Icons

// A row of the logical tree: a check box showing whether the row is in the tree's list, the
// folder or camera icon and the name. A click reports the row's id; the tip follows a rest.
BaseTreeNode2 {
    id: root

    readonly property var dataMap: rowStyleData && rowStyleData.value && typeof rowStyleData.value === "object"
                                   ? rowStyleData.value : ({})
    readonly property var rowId: dataMap.idRole
    readonly property bool checked: !!view && rowId !== undefined && view.selectedIDList.indexOf(rowId) >= 0
    readonly property bool darkIcons: !!view && view.useWhiteBackgroundStyle
    readonly property string iconSource: dataMap.typeRole === LogicalTreeTypes.folder
                                         ? Icons.folderIcon
                                         : Icons.cameraIcon(dataMap.camTypeRole, dataMap.connectedRole === true, darkIcons)
    readonly property string name: dataMap.nameRole !== undefined ? String(dataMap.nameRole) : ""

    height: 50

    // the tree toggles its own selection on the press; the click is the membership change
    RowTipArea {
        id: area
        view: root.view
        tipId: root.rowId
    }

    Rectangle {
        id: box
        objectName: "logicalRowCheckBox"
        x: 4
        width: 16
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        radius: 2
        color: root.checked ? "#3498db" : "transparent"
        border.width: 1
        border.color: root.checked ? "#3498db" : "#9fa1a3"
        Rectangle {
            anchors.centerIn: parent
            width: 6
            height: 6
            color: "#ffffff"
            visible: root.checked
        }
    }
    RowIcon {
        id: icon
        objectName: "logicalRowIcon"
        x: box.x + box.width + 8
        source: root.iconSource
    }
    Text {
        objectName: "logicalRowName"
        x: icon.x + icon.width + 8
        width: parent.width - x - 4
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        // the dark grey of the light look; white on the deep blue, where the grey is unreadable
        color: root.darkIcons ? "#616161" : "#ffffff"
        elide: Text.ElideRight
        textFormat: Text.PlainText
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }
}
