import QtQuick 2.15

// The zoom-in effect: a copy of a cell's picture grows from the cell's rectangle, centred on it,
// to 1.5 times its size while it fades; then finished(timestamp, nextTimestamp).
Item {
    id: root

    readonly property bool running: anim.running
    property real timestamp: 0
    property real nextTimestamp: 0

    signal finished(real timestamp, real nextTimestamp)

    // rect: the cell in this item's parent
    function enlarge(rect, source, sideBySide, timestamp, nextTimestamp) {
        root.timestamp = timestamp
        root.nextTimestamp = nextTimestamp
        copy.source = source
        copy.sideBySide = sideBySide
        core.from = rect
        copy.x = rect.x
        copy.y = rect.y
        copy.width = rect.width
        copy.height = rect.height
        anim.restart()
    }

    QtObject {
        id: core
        property rect from: Qt.rect(0, 0, 0, 0)
    }

    ThumbnailSnapshot {
        id: copy
        objectName: "enlargedSnapshot"
        visible: anim.running
    }

    SequentialAnimation {
        id: anim
        ParallelAnimation {
            NumberAnimation { target: copy; property: "x"; to: core.from.x - core.from.width / 4; duration: 350; easing.type: Easing.InCubic }
            NumberAnimation { target: copy; property: "y"; to: core.from.y - core.from.height / 4; duration: 350; easing.type: Easing.InCubic }
            NumberAnimation { target: copy; property: "width"; to: core.from.width * 1.5; duration: 350; easing.type: Easing.InCubic }
            NumberAnimation { target: copy; property: "height"; to: core.from.height * 1.5; duration: 350; easing.type: Easing.InCubic }
            SequentialAnimation {
                PropertyAction { target: copy; property: "opacity"; value: 1 }
                PauseAnimation { duration: 100 }
                NumberAnimation { target: copy; property: "opacity"; to: 0; duration: 250 }
            }
        }
        PauseAnimation { duration: 100 }
        ScriptAction { script: root.finished(root.timestamp, root.nextTimestamp) }
    }
}
