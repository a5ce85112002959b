import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../../../KorvQuick/KvTreeView"
import "../../../../../../fonts"
import "EMapTreeModelUtil.js" as Util
import "."

// One row of the e-map tree: the map or folder icon and the name. The whole row width takes the
// pointer: a rest on a map shows its name as a tip, a double click on a map plays it, and pressing
// and moving drags the map, or every map below a folder, onto the video panel.
BaseTreeNode2 {
    id: root

    readonly property int rowHeight: 50
    readonly property int indentation: 30
    readonly property int scrollBarSize: 19
    readonly property var record: rowStyleData && rowStyleData.value && typeof rowStyleData.value === "object"
                                  ? rowStyleData.value : ({})
    readonly property string mapID: record.mapid !== undefined ? String(record.mapid) : ""
    readonly property string name: record.name !== undefined ? String(record.name) : ""
    readonly property bool isMap: record.subType === Util.subTypeNormal
    readonly property int depth: rowStyleData && rowStyleData.depth !== undefined ? rowStyleData.depth : 0
    readonly property string iconSource: isMap ? "../../../../../../img/icon_global_map.svg"
                                               : "../../../../../../img/btn_global_folder.svg"

    height: rowHeight

    Rectangle {
        objectName: "emapRowHover"
        x: -root.indentation * (root.depth + 1)
        width: root.view ? root.view.width - root.scrollBarSize : root.width
        height: parent.height
        color: "#ffffff"
        opacity: 0.05
        visible: area.containsMouse
    }
    Image {
        id: icon
        objectName: "emapRowIcon"
        width: 24
        height: 24
        sourceSize: Qt.size(24, 24)
        anchors.verticalCenter: parent.verticalCenter
        source: root.iconSource
    }
    Text {
        objectName: "emapRowName"
        x: icon.width + 5
        width: Math.max(0, root.width - x - 5 - root.scrollBarSize)
        anchors.verticalCenter: parent.verticalCenter
        text: root.name
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: "#ffffff"
        font.family: RobotoRegular.name
        font.pixelSize: 14
    }

    MouseArea {
        id: area
        objectName: "emapRowMouseArea"
        x: -root.indentation * (root.depth + 1)
        width: root.view ? root.view.width - root.scrollBarSize : root.width
        height: parent.height
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton

        property point pressPos: Qt.point(0, 0)
        property var dragItem: null
        property var dragIds: []

        onEntered: if (root.isMap) tipTimer.restart()
        onExited: {
            tipTimer.stop()
            if (root.view)
                root.view.hideTip()
        }
        onPressed: {
            tipTimer.stop()
            if (root.view)
                root.view.hideTip()
            pressPos = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: {
            if (!pressed) {
                if (root.isMap && tipTimer.running)
                    tipTimer.restart()
                return
            }
            if (!dragItem && (Math.abs(mouse.x - pressPos.x) >= 5 || Math.abs(mouse.y - pressPos.y) >= 5))
                startDrag()
            if (dragItem) {
                var p = mapToItem(dragItem.parent, mouse.x, mouse.y)
                dragItem.x = Math.round(p.x - dragItem.width / 2)
                dragItem.y = Math.round(p.y - dragItem.height / 2)
            }
        }
        onReleased: if (dragItem) finishDrag()
        onCanceled: if (dragItem) finishDrag()
        onClicked: {
            if (root.view && !dragItem)
                root.view.rowClicked(root.rowStyleData.index)
        }
        onDoubleClicked: {
            if (root.isMap && root.view)
                root.view.playEMap(root.mapID)
        }

        function startDrag() {
            var model = root.view.model
            var index = root.rowStyleData.index
            dragIds = root.isMap ? [root.mapID] : Util.getChildrenEMapID(model, index)
            var host = root.Window.contentItem ? root.Window.contentItem : root.view
            dragItem = dragComponent.createObject(host, {
                name: root.name, imageSource: root.iconSource, dragNum: Math.max(dragIds.length, 1),
                objectName: "emapTreeDragItem", z: 1000
            })
            if (!dragItem)
                return
            dragItem.dragActive = true
            root.view.dragStarted()
        }
        function finishDrag() {
            var item = dragItem
            dragItem = null
            var action = item.Drag.drop()
            item.dragActive = false
            if (action !== Qt.IgnoreAction)
                root.view.playToReplaceEMap(dragIds)
            item.opacity = 0
            item.destroy(150)
            root.view.dragFinished()
        }

        Timer {
            id: tipTimer
            interval: 1000
            onTriggered: {
                if (root.view && area.containsMouse && !area.pressed)
                    root.view.showTip(area.mapToItem(root.view, area.mouseX, area.mouseY), root.name)
            }
        }
    }

    Component {
        id: dragComponent
        EMapDragItem {}
    }
}
