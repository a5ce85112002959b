import QtQuick 2.15

// Eight grab strips along the edges and corners of the parent. While one is pressed, moving the
// pointer reports the new top or left edge (the pointer in this control's coordinates) or the new
// size (for the bottom and right edges); release reports released(). A press gives the parent focus.
Item {
    id: root

    property int mouseEffectLength: 4

    signal moveTop(real y)
    signal moveBottom(real height)
    signal moveLeft(real x)
    signal moveRight(real width)
    signal moveTopLeft(real x, real y)
    signal moveTopRight(real width, real y)
    signal moveBottomLeft(real x, real height)
    signal moveBottomRight(real width, real height)
    signal released()

    anchors.fill: parent

    // One strip: where it lies, its cursor, and what a move at control point p reports.
    component Strip: MouseArea {
        property var report
        onPressed: if (root.parent) root.parent.forceActiveFocus()
        onPositionChanged: if (pressed) report(mapToItem(root, mouse.x, mouse.y))
        onReleased: root.released()
    }

    readonly property real l: mouseEffectLength

    Strip {
        objectName: "resizeTop"
        x: root.l; y: 0; width: root.width - 2 * root.l; height: root.l
        cursorShape: Qt.SizeVerCursor
        report: function (p) { root.moveTop(p.y) }
    }
    Strip {
        objectName: "resizeBottom"
        x: root.l; y: root.height - root.l; width: root.width - 2 * root.l; height: root.l
        cursorShape: Qt.SizeVerCursor
        report: function (p) { root.moveBottom(p.y) }
    }
    Strip {
        objectName: "resizeLeft"
        x: 0; y: root.l; width: root.l; height: root.height - 2 * root.l
        cursorShape: Qt.SizeHorCursor
        report: function (p) { root.moveLeft(p.x) }
    }
    Strip {
        objectName: "resizeRight"
        x: root.width - root.l; y: root.l; width: root.l; height: root.height - 2 * root.l
        cursorShape: Qt.SizeHorCursor
        report: function (p) { root.moveRight(p.x) }
    }
    Strip {
        objectName: "resizeTopLeft"
        x: 0; y: 0; width: root.l; height: root.l
        cursorShape: Qt.SizeFDiagCursor
        report: function (p) { root.moveTopLeft(p.x, p.y) }
    }
    Strip {
        objectName: "resizeTopRight"
        x: root.width - root.l; y: 0; width: root.l; height: root.l
        cursorShape: Qt.SizeBDiagCursor
        report: function (p) { root.moveTopRight(p.x, p.y) }
    }
    Strip {
        objectName: "resizeBottomLeft"
        x: 0; y: root.height - root.l; width: root.l; height: root.l
        cursorShape: Qt.SizeBDiagCursor
        report: function (p) { root.moveBottomLeft(p.x, p.y) }
    }
    Strip {
        objectName: "resizeBottomRight"
        x: root.width - root.l; y: root.height - root.l; width: root.l; height: root.l
        cursorShape: Qt.SizeFDiagCursor
        report: function (p) { root.moveBottomRight(p.x, p.y) }
    }
}
