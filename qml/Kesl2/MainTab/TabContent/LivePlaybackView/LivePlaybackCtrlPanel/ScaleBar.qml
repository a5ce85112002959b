import QtQuick 2.15

// The splitter of the tab's side panel: 3 px wide, at the panel's right edge while open and just
// left of the tab while closed, moved in 500 ms. While open it can be dragged between `minDragX`
// and 800; the tab puts the panel's right edge on it.
Rectangle {
    id: root

    property real minDragX: 0
    property real openWidth: 360
    property bool ctrlPanelBeAnchored: false
    readonly property bool animationRunning: moving.running
    property bool opened: false
    property bool pinned: true
    readonly property bool totallyOpened: opened && !animationRunning
    readonly property int maxDragX: 800

    function show() {
        x = openWidth
        opened = true
    }
    function hide() {
        x = -(width + 1)
        opened = false
    }
    function showAndPin() {
        pinned = true
        show()
    }
    // A closed bar is opened and pinned; an open one is closed and unpinned.
    function toggle() {
        pinned = !opened
        if (opened)
            hide()
        else
            show()
    }
    function setup(posX, minDragX) {
        root.minDragX = minDragX
        x = Math.max(minDragX, Math.min(maxDragX, posX))
    }

    width: 3
    x: -(width + 1)
    color: "transparent"

    Behavior on x {
        enabled: !area.drag.active
        NumberAnimation { id: moving; duration: 500; easing.type: Easing.InOutQuart }
    }

    MouseArea {
        id: area
        objectName: "scaleBarDragArea"
        x: -1
        width: parent.width + 2
        height: parent.height
        enabled: root.opened
        hoverEnabled: true
        cursorShape: Qt.SizeHorCursor
        drag.target: root
        drag.axis: Drag.XAxis
        drag.minimumX: root.minDragX
        drag.maximumX: root.maxDragX
        drag.threshold: 0
    }
}
