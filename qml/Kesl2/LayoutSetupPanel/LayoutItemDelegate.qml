import QtQuick 2.15
import KExtension.Preferences 1.0
import "../Common"
import "../Common/InputBox"

// One layout of the chooser: its picture (drawn from the cell rectangles, white, light blue while
// hovered, the global colour while selected) over its name. A left click chooses it; a custom
// layout (editable) also takes the right button for its menu, renames in place and can be dragged
// (onto the delete target). Usage:
//
//   LayoutItemDelegate {
//       layoutId: "C_1"; displayName: "Entrance"; cellNum: 2
//       cellRect: [[0, 0, 0.5, 1], [0.5, 0, 0.5, 1]]
//       selectedLayoutId: chooser.selectedLayoutId; editable: true; dragLayer: chooser
//   }
//   Repeater { model: customModel; delegate: LayoutItemDelegate { row: LayoutSetup.record(model) } }
Column {
    id: root
    objectName: "layoutItem_" + layoutId

    // The layout's row of a family or custom model (its roles, or a plain record of the stand-in
    // list); the four values below come from it unless they are given.
    property var row: null
    property string layoutId: row && row.idRole !== undefined ? String(row.idRole) : ""
    property string displayName: row && row.nameRole !== undefined ? String(row.nameRole) : ""
    property int cellNum: row && row.cellNumberRole !== undefined ? Number(row.cellNumberRole) : 0
    property var cellRect: row && row.cellRectRole ? row.cellRectRole : []
    property string selectedLayoutId: ""
    readonly property bool isSelected: layoutId !== "" && layoutId === selectedLayoutId
    readonly property bool isHovered: pictureArea.containsMouse
    property bool editable: false
    // Where a dragged picture shows: above the whole chooser.
    property Item dragLayer: null
    readonly property alias picture: picture
    readonly property alias nameBox: nameBox
    readonly property bool dragging: pictureArea.drag.active

    signal layoutNameChanged(string idRole, string name)
    signal showMenu(variant item, string layoutId, int mouseX, int mouseY)
    signal layoutSnapshotClicked(string layoutId, int cellNum, variant cellRect)

    width: 38 + 5
    spacing: 6

    QtObject {
        id: core
        readonly property var common: Preferences.settings && Preferences.settings.style
                                      ? Preferences.settings.style.common : null
        readonly property color globalColor: (common && common.globalColor) || "#1c8cd4"
        readonly property color background: root.isSelected ? globalColor
                                                            : root.isHovered ? "#c2dff2" : "#ffffff"
        // The name shown, put back when the box is left empty.
        function restoreName() {
            nameBox.text = root.displayName
            // A long name shows its start.
            nameBox.inputBoxTxtInfo.cursorPosition = 0
        }
    }

    LayoutSnapshotCtrl {
        id: snapshot
        visible: false
        targetWidth: 38
        targetHeight: 28
        lineColor: "#2b3033"
        circleIdx: -1
        function picture(cellRect, background) {
            bgColor = background
            var rects = Array.isArray(cellRect) ? cellRect : []
            return rects.length ? "data:image/jpg;base64," + getLayoutImgStr(rects) : ""
        }
    }

    Item {
        id: pictureBox
        width: 38
        height: 30
        anchors.horizontalCenter: parent.horizontalCenter

        Image {
            id: picture
            objectName: "layoutPicture"
            anchors.fill: parent
            cache: false
            // Redrawn when the selection, the hover or the rectangles change.
            source: snapshot.picture(root.cellRect, core.background)
        }

        MouseArea {
            id: pictureArea
            objectName: "layoutPictureArea"
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: root.editable ? (Qt.LeftButton | Qt.RightButton) : Qt.LeftButton
            drag.target: root.editable ? dragProxy : null
            drag.threshold: 5
            // The picture keeps its place under the pointer from the first move on.
            drag.smoothed: false
            onPressed: {
                if (mouse.button !== Qt.LeftButton || !root.editable)
                    return
                // The proxy starts on the picture, in the coordinates of the layer it moves in.
                var layer = root.dragLayer || root
                dragProxy.parent = layer
                var p = pictureBox.mapToItem(layer, 0, 0)
                dragProxy.x = p.x
                dragProxy.y = p.y
            }
            onClicked: {
                if (mouse.button === Qt.RightButton)
                    root.showMenu(pictureArea, root.layoutId, mouse.x, mouse.y)
                else
                    root.layoutSnapshotClicked(root.layoutId, root.cellNum, root.cellRect)
            }
            onReleased: {
                if (dragProxy.Drag.active)
                    dragProxy.Drag.drop()
                dragProxy.parent = pictureBox
                dragProxy.x = 0
                dragProxy.y = 0
            }
            onCanceled: {
                dragProxy.parent = pictureBox
                dragProxy.x = 0
                dragProxy.y = 0
            }
        }

        // What a drag carries: the picture, faint, with its hot spot at its top right.
        Image {
            id: dragProxy
            objectName: "layoutDragProxy"
            readonly property string layoutId: root.layoutId
            width: 38
            height: 30
            z: 1000
            opacity: 0.3
            visible: Drag.active
            source: picture.source
            Drag.active: pictureArea.drag.active
            Drag.keys: [_GProperty_.layoutSetup.dragDropMatchKey]
            Drag.hotSpot.x: width
            Drag.hotSpot.y: 0
        }
    }

    InputBox {
        id: nameBox
        objectName: "layoutName"
        width: 45
        height: 15
        anchors.horizontalCenter: parent.horizontalCenter
        textSize: 12
        textColor: "#ffffff"
        textInputMargin: 3
        enabled: root.editable
        opacity: 1
        selectAllWhenFocus: false
        enableFocusHighlight: false
        hoverOpacity: 0
        radius: 0
        border.width: root.editable ? 1 : 0
        border.color: "#38616161"
        color: textInputActiveFocus ? "#244459" : isHovered ? "#4C565f64" : "transparent"
        inputBoxTxtInfo.horizontalAlignment: root.editable ? TextInput.AlignLeft : TextInput.AlignHCenter

        onTextInputActiveFocusChanged: {
            if (textInputActiveFocus)
                return
            if (text === "")
                core.restoreName()
            else
                root.layoutNameChanged(root.layoutId, text)
            inputBoxTxtInfo.cursorPosition = 0
        }
    }

    onDisplayNameChanged: core.restoreName()
    Component.onCompleted: core.restoreName()
}
