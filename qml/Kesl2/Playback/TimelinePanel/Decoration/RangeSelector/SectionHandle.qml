import QtQuick 2.15

// A handle at one end of a range: a picture (its hover form while the pointer is on it or its end
// is the touched one) that says when it is pressed, dragged (by how many pixels from the press)
// and clicked.
Image {
    id: root

    property url normalSource: "../../../../img/timeline/section_handle.svg"
    property url hoverSource: "../../../../img/timeline/section_handle_hover.svg"
    property bool highlighted: false
    readonly property bool dragging: core.dragging

    signal handlePressed()
    signal handleDragging(real distance)
    signal handleClicked(var mouse)

    source: highlighted || area.containsMouse ? hoverSource : normalSource

    QtObject {
        id: core
        property bool dragging: false
        property real pressX: 0
    }

    MouseArea {
        id: area
        objectName: "handleArea"
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        cursorShape: Qt.SizeHorCursor
        onPressed: {
            core.pressX = mapToItem(null, mouse.x, 0).x
            root.handlePressed()
        }
        onPositionChanged: {
            if (!pressed)
                return
            var d = mapToItem(null, mouse.x, 0).x - core.pressX
            if (!core.dragging && Math.abs(d) < 1)
                return
            core.dragging = true
            root.handleDragging(d)
        }
        onReleased: core.dragging = false
        onCanceled: core.dragging = false
        onClicked: root.handleClicked(mouse)
    }
}
