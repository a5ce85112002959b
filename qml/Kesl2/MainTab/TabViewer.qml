import QtQuick 2.15

// The row of tabs. Every tab has the same width: the bar's width shared out, kept within 36 … 96
// pixels; the bar moves only when the tab view scrolls it.
Flickable {
    id: root

    property alias model: repeater.model
    property alias delegate: repeater.delegate
    readonly property int count: repeater.count
    readonly property int minTabWidth: 36
    readonly property int maxTabWidth: 96
    readonly property int tabWidth: count > 0 ? Math.max(minTabWidth, Math.min(maxTabWidth, Math.floor(width / count)))
                                              : maxTabWidth
    // How many hidden tabs an edge click brings into view.
    readonly property int revealCount: 3
    readonly property alias row: row

    interactive: false
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: row.width
    contentHeight: height

    function itemAt(idx) {
        return repeater.itemAt(idx)
    }
    function maxContentX() {
        return Math.max(0, count * tabWidth - width)
    }
    function scrollToEnd() {
        contentX = maxContentX()
    }
    function clampScroll() {
        contentX = Math.max(0, Math.min(contentX, maxContentX()))
    }
    // The tab under a point of the bar (viewer coordinates), clamped to the tabs.
    function indexAtX(x) {
        if (count === 0)
            return -1
        return Math.max(0, Math.min(count - 1, Math.floor((x + contentX) / tabWidth)))
    }
    // A click on a tab at either edge of the visible part shows up to revealCount tabs beyond it.
    function revealAround(idx) {
        var left = idx * tabWidth - contentX
        if (left < tabWidth)
            contentX = Math.max(0, (idx - revealCount) * tabWidth)
        else if (left + tabWidth > width - tabWidth)
            contentX = Math.min(maxContentX(), (idx + 1 + revealCount) * tabWidth - width)
    }

    onTabWidthChanged: clampScroll()
    onWidthChanged: clampScroll()
    onCountChanged: clampScroll()

    // Tabs place themselves by their index (x = index × tabWidth), so a move or a removal is in
    // place at once, without waiting for a layout pass.
    Item {
        id: row
        width: root.count * root.tabWidth
        height: root.height
        Repeater {
            id: repeater
        }
    }
}
