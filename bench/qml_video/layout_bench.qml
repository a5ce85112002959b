import QtQuick 2.15
import "qrc:/Kesl2/KorvQuick/KvLayout"
import "qrc:/Kesl2/js/Layout.js" as Layout

// Two panels side by side, shown one at a time: the layout engine with cells that show their
// index, and the floor, a bare repeater of rectangles placed from the same rectangles.
Item {
    id: root
    width: 800
    height: 600

    property string subject: "layout"

    readonly property var merged8x8: {
        var s = Layout.getLayout_8x8()
        var block = []
        for (var r = 0; r < 4; ++r)
            for (var c = 0; c < 4; ++c)
                block.push(r * 8 + c)
        return { scheme: s, block: block }
    }

    function mergedRects() {
        // The same scheme the engine makes from merging the top-left 4 x 4 block.
        var rects = Layout.getLayout_8x8().cellRect
        var out = [[0, 0, 0.5, 0.5]]
        for (var i = 0; i < 64; ++i) {
            if (Math.floor(i / 8) >= 4 || i % 8 >= 4)
                out.push(rects[i])
        }
        return out
    }

    // One change of the named kind on the current subject.
    function change(kind) {
        if (subject === "layout") {
            if (kind === "1x1") layout.setScheme(Layout.getLayout_1x1())
            else if (kind === "8x8") layout.setScheme(Layout.getLayout_8x8())
            else if (kind === "merge") {
                if (!layout.mergeCells(0, merged8x8.block.slice(1)))
                    console.warn("merge refused")
            }
        } else {
            if (kind === "1x1") floor.model = Layout.getLayout_1x1().cellRect
            else if (kind === "8x8") floor.model = Layout.getLayout_8x8().cellRect
            else if (kind === "merge") floor.model = mergedRects()
        }
    }

    function count() {
        return subject === "layout" ? layout.tst_getAllCellRects().length : floor.count
    }

    Component {
        id: cell
        Rectangle {
            color: "#2c3e50"
            border.width: 1
            border.color: "#7f8c8d"
            Text { anchors.centerIn: parent; text: parent.parent ? parent.parent.cellIdx : ""; color: "white" }
        }
    }

    KvLayout {
        id: layout
        anchors.fill: parent
        visible: root.subject === "layout"
        displayCellItem: cell
    }

    Item {
        anchors.fill: parent
        visible: root.subject === "floor"
        Repeater {
            id: floor
            model: []
            Rectangle {
                x: Math.floor(modelData[0] * root.width)
                y: Math.floor(modelData[1] * root.height)
                width: Math.floor(modelData[2] * root.width)
                height: Math.floor(modelData[3] * root.height)
                color: "#2c3e50"
                border.width: 1
                border.color: "#7f8c8d"
                Text { anchors.centerIn: parent; text: index; color: "white" }
            }
        }
    }
}
