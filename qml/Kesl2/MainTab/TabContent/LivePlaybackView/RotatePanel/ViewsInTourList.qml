import QtQuick 2.15
import "."

// The views of the tour being edited in a row (spacing 10), in showing order. A tile dragged along
// the row (horizontally) takes the place of the tile it enters (inside that tile's 15-pixel
// margin); the others make room with an out-quad easing. A left click makes a tile current; a right click too, and
// reports where for the menu.
ListView {
    id: root

    signal tileRightClicked(int index, var tile, real mouseX, real mouseY)
    signal removeClicked(int index)
    signal durationEdited(int index, int duration)
    signal scrolled()

    // The drawn tile content of a row, or null.
    function tileAt(row) {
        var items = contentItem.children
        for (var i = 0; i < items.length; ++i)
            if (items[i].visualIndex === row && items[i].content)
                return items[i].content
        return null
    }

    orientation: ListView.Horizontal
    spacing: 10
    clip: true
    currentIndex: -1
    boundsBehavior: Flickable.StopAtBounds
    highlightFollowsCurrentItem: false
    onMovementStarted: scrolled()

    displaced: Transition {
        NumberAnimation { properties: "x"; easing.type: Easing.OutQuad; duration: 200 }
    }
    move: Transition {
        NumberAnimation { properties: "x"; easing.type: Easing.OutQuad; duration: 200 }
    }

    // While a tile is dragged: the row whose tile holds the dragged tile's hot spot (55, 35) inside
    // its 15-pixel margin takes the dragged view.
    function dragMoved(tile, fromRow) {
        var p = tile.mapToItem(contentItem, 55, 35)
        var to = indexAt(p.x, p.y)
        if (to < 0 || to === fromRow)
            return
        var slot = itemAt(p.x, p.y)
        var inner = slot.mapFromItem(contentItem, p.x, p.y)
        if (inner.x < 15 || inner.x > slot.width - 15 || inner.y < 15 || inner.y > slot.height - 15)
            return
        model.move(fromRow, to, 1)
        currentIndex = to
    }

    delegate: Item {
        id: slot

        readonly property int visualIndex: index
        readonly property alias content: content

        width: 110
        height: 70

        ViewsInTourDelegateContent {
            id: content
            objectName: "viewInTour"

            width: 110
            height: 70
            viewId: idRole
            viewName: nameRole
            layout: layoutRole
            duration: durationRole
            current: root.currentIndex === slot.visualIndex
            mouseArea.drag.target: content
            mouseArea.drag.axis: Drag.XAxis

            onLeftClicked: root.currentIndex = slot.visualIndex
            onRightClicked: {
                root.currentIndex = slot.visualIndex
                root.tileRightClicked(slot.visualIndex, content, mouseX, mouseY)
            }
            onCloseClicked: root.removeClicked(slot.visualIndex)
            onDurationEdited: root.durationEdited(slot.visualIndex, duration)

            // Over the other tiles while dragged, back into its slot when released.
            states: State {
                when: content.mouseArea.drag.active
                ParentChange { target: content; parent: root }
                PropertyChanges { target: content; z: 10 }
            }
            Connections {
                target: content.mouseArea
                function onPositionChanged() {
                    if (content.mouseArea.drag.active)
                        root.dragMoved(content, slot.visualIndex)
                }
                function onReleased() {
                    content.x = 0
                    content.y = 0
                }
            }
        }
    }
}
