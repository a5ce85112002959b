import QtQuick 2.15

// A thin scroll bar: a track and a handle whose place and length are `position` and `pageSize`
// (fractions of the content). A press on the track asks for a jump, dragging the handle for a
// move; the owner moves the content and feeds the position back.
Item {
    id: bar

    property real position: 0
    property real pageSize: 1
    property int orientation: Qt.Vertical
    property bool showTrack: true
    property alias bgBarInfo: track
    property alias barInfo: handle
    readonly property bool vertical: orientation === Qt.Vertical
    readonly property real length: vertical ? height : width

    signal setPosition(real newPosition, bool dragged)
    signal clicked()
    signal containsMouseChanged(bool containsMouse)

    Rectangle {
        id: track
        objectName: "scrollTrack"
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: "#1affffff"
        visible: bar.showTrack

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onContainsMouseChanged: bar.containsMouseChanged(containsMouse)
            onPressed: {
                var f = (bar.vertical ? mouse.y : mouse.x) / bar.length
                // below (or right of) the handle: the handle ends at the press
                if (f > bar.position + bar.pageSize)
                    f -= bar.pageSize
                bar.setPosition(Math.max(0, Math.min(1, f)), false)
                bar.clicked()
            }
        }
    }

    Rectangle {
        id: handle
        objectName: "scrollHandle"
        x: bar.vertical ? 0 : bar.position * bar.length
        y: bar.vertical ? bar.position * bar.length : 0
        width: bar.vertical ? bar.width : Math.max(bar.pageSize * bar.length, 10)
        height: bar.vertical ? Math.max(bar.pageSize * bar.length, 10) : bar.height
        radius: Math.min(width, height) / 2
        color: dragArea.pressed ? "#b3ffffff" : "#80ffffff"

        MouseArea {
            id: dragArea
            anchors.fill: parent
            hoverEnabled: true
            property real startPointer: 0
            property real startPosition: 0
            onContainsMouseChanged: bar.containsMouseChanged(containsMouse)
            onPressed: {
                var p = mapToItem(bar, mouse.x, mouse.y)
                startPointer = bar.vertical ? p.y : p.x
                startPosition = bar.position
            }
            onPositionChanged: {
                if (!pressed)
                    return
                var p = mapToItem(bar, mouse.x, mouse.y)
                var moved = ((bar.vertical ? p.y : p.x) - startPointer) / bar.length
                bar.setPosition(Math.max(0, Math.min(1 - bar.pageSize, startPosition + moved)), true)
            }
        }
    }
}
