import QtQuick 2.15
import "../../KorvQuick/KvScrollArea"

// A scrolling list of NAS rows that opens one row at a time: the row being opened shows a spinner
// and further choices wait for its answer; a failed answer leaves a warning mark on it. Hiding the
// list clears the marks and scrolls it back to the top.
KvScrollArea {
    id: list

    property alias model: rows.model
    property alias rowDelegate: rows.delegate
    readonly property alias count: rows.count
    property int openingIndex: -1
    property int warningIndex: -1
    readonly property bool opening: openingIndex >= 0

    function stateOf(index) {
        return index === openingIndex ? "opening" : (index === warningIndex ? "warning" : "")
    }
    // Marks a row as opening; false (nothing changes) while another row opens or for no row.
    function begin(index) {
        if (opening || index < 0 || index >= rows.count)
            return false
        warningIndex = -1
        openingIndex = index
        return true
    }
    // the opening row's request failed
    function setError() {
        if (!opening)
            return
        warningIndex = openingIndex
        openingIndex = -1
    }
    function reset() {
        openingIndex = -1
        warningIndex = -1
        scrollToYPosition(0)
    }
    function itemAt(index) { return rows.itemAt(index) }

    verticalBarPolicy: ScrollBarType.auto
    scrollbarVerticalOverContent: true
    onVisibleChanged: if (!visible) reset()

    Column {
        width: list.width
        Repeater {
            id: rows
        }
    }
}
