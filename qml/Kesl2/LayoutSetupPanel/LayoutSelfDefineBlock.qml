import QtQuick 2.15
import KExtension.Preferences 1.0
import "../fonts"
import "../VideoPanel"
import "../KorvQuick/KvButton/KvIconTextButton"
import "LayoutSetup.js" as LayoutSetup

// The user's own layouts in the chooser: "Last modified" (the layout edited last, when there is
// one), "Customized" (the custom layouts, editable, then the add button) and, at the top right,
// the delete target that takes a dragged custom layout. On a redundant server nothing can be added
// or deleted here: no add button, no delete target.
Item {
    id: root
    objectName: "layoutSelfDefineBlock"

    property var mdSelfDefLayoutType: null
    property int maxNumLayoutOneRow: LayoutSetup.perRow
    property string selectedLayoutId: ""
    property bool redundantServer: false
    // Where dragged pictures show: above the whole chooser.
    property Item dragLayer: null
    readonly property int customCount: customPictures.count
    readonly property bool lastModifiedShown: LastModifiedLayoutScheme.wasEdited
    readonly property alias customPictures: customPictures
    readonly property alias addButton: addButton
    readonly property alias deleteTarget: deleteTarget
    readonly property alias customFlow: customFlow

    signal layoutRemoved(var dropSource)
    signal layoutNameChanged(string idRole, string name)
    signal showMenu(variant item, string layoutId, int mouseX, int mouseY)
    signal layoutSnapshotClicked(string layoutId, int cellNum, variant cellRect)
    signal addLayout()

    height: LayoutSetup.customBlockHeight(customCount)

    QtObject {
        id: core
        readonly property var common: Preferences.settings && Preferences.settings.style
                                      ? Preferences.settings.style.common : null
        readonly property color deleteColor: (common && common.deleteLayoutColor) || "#c0392b"
    }

    Column {
        id: lastModified
        objectName: "lastModifiedColumn"
        y: 10
        spacing: 20
        visible: root.lastModifiedShown

        Text {
            text: qsTr("Last modified")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        LayoutItemDelegate {
            objectName: "lastModifiedLayout"
            layoutId: LastModifiedLayoutScheme.id
            cellNum: LastModifiedLayoutScheme.cellnumber
            cellRect: LastModifiedLayoutScheme.cellRect
            selectedLayoutId: root.selectedLayoutId
            onLayoutSnapshotClicked: root.layoutSnapshotClicked(layoutId, cellNum, cellRect)
        }
    }

    Column {
        id: customized
        objectName: "customizedColumn"
        x: root.lastModifiedShown ? 165 : 0
        y: 10
        spacing: 20

        Text {
            text: qsTr("Customized")
            color: "#ffffff"
            font.family: RobotoRegular.name
            font.pixelSize: 14
        }
        Flow {
            id: customFlow
            objectName: "customFlow"
            width: LayoutSetup.customFlowWidth(root.customCount, addButton.width)
            spacing: 15

            Repeater {
                id: customPictures
                model: root.mdSelfDefLayoutType
                delegate: LayoutItemDelegate {
                    row: LayoutSetup.record(model)
                    selectedLayoutId: root.selectedLayoutId
                    editable: true
                    dragLayer: root.dragLayer
                    onLayoutSnapshotClicked: root.layoutSnapshotClicked(layoutId, cellNum, cellRect)
                    onShowMenu: root.showMenu(item, layoutId, mouseX, mouseY)
                    onLayoutNameChanged: root.layoutNameChanged(idRole, name)
                }
            }

            KvIconTextButton {
                id: addButton
                objectName: "addLayoutButton"
                width: 30
                height: 30
                extraWidth: 0
                extraHeight: 0
                visible: !root.redundantServer
                buttonColor: "transparent"
                hoveredColor: "#4dffffff"
                pressedColor: "#1a000000"
                iconSource: "../img/icon_layout_save.svg"
                tooltip.text: qsTr("Add current layout")
                onClicked: root.addLayout()
            }
        }
    }

    // A custom layout dropped here is deleted.
    DropArea {
        id: deleteTarget
        objectName: "layoutDeleteTarget"
        width: 70
        height: 70
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: -20
        visible: !root.redundantServer
        enabled: visible
        keys: [_GProperty_.layoutSetup.dragDropMatchKey]
        readonly property bool lit: containsDrag

        onDropped: root.layoutRemoved(drop.source)

        Rectangle {
            objectName: "layoutDeleteCircle"
            width: 56
            height: 56
            radius: 28
            anchors.centerIn: parent
            color: deleteTarget.lit ? core.deleteColor : "transparent"
        }
        Image {
            anchors.centerIn: parent
            source: deleteTarget.lit || deleteHover.hovered ? "../img/btn_layouts_delete_hover.svg"
                                                           : "../img/btn_layouts_delete.svg"
        }
        HoverHandler { id: deleteHover }
    }
}
