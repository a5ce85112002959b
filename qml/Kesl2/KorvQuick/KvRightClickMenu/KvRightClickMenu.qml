import QtQuick 2.15
import "."

// A context menu drawn from option records (plain, check, sub-menu, separator, disabled, hidden),
// each with an optional hint at the right. It sizes itself to its widest visible option.
Rectangle {
    id: root

    property alias menuModel: store.options
    property int minWidth: 250
    property int itemHeight: 30
    property int separateItemHeight: 21
    property int separateLineOffset: 20
    property int txtSpacing: 10
    property int menuVerticalMarginOffset: 15
    property int menuHorizontalMarginOffset: 30
    property real checkBlock: 40
    property color fontColor: "#616161"
    property string optTxtFamily: ""
    property url checkImg: "./img/btn_global_comboBox_selected.png"
    property url subMenuImg: "./img/right_click_submenu.png"
    property bool containMouse: false
    // How long the pointer rests on (or away from) a sub-menu option before it opens (or closes).
    property int subMenuDelay: 500
    // How long after leaving an option the pointer counts as outside the menu.
    property int outOfBoundsDelay: 50
    readonly property real subMenuArrowWidth: 16

    signal optionSelected(bool checked, int index)
    signal optionEntered(int optIndex)
    signal optionExited(int optIndex)
    signal openSubMenu(int optIndex)
    signal closeSubMenu(int optIndex)
    signal entered()
    signal exited()

    color: "#f6f6f6"
    radius: 2

    QtObject {
        id: store
        property list<QtObject> options
    }

    function getListItem(row) { return repeater.itemAt(row) }
    function getListItemPos(idx) {
        var item = repeater.itemAt(idx)
        return item ? item.mapToItem(root, 0, 0) : Qt.point(0, 0)
    }
    function getOptionIdxByName(name) {
        for (var i = 0; i < menuModel.length; ++i)
            if (menuModel[i].text === String(name))
                return i
        return -1
    }
    function getListItemByName(name) { return getListItem(getOptionIdxByName(name)) }
    function refresh() {
        repeater.model = []
        repeater.model = menuModel
        // The rows have their places at once, not at the next frame: a menu set up and used in one
        // turn (a sub-menu placed beside an entry) reads them.
        column.forceLayout()
        autoResetWidthHeight()
    }
    function optionMinWidth(row) {
        var o = menuModel[row]
        var item = repeater.itemAt(row)
        if (!item)
            return 0
        return checkBlock + item.textWidth + txtSpacing + item.hintWidth
                + (o.hasSubMenu ? subMenuArrowWidth : menuHorizontalMarginOffset)
    }
    // Called by an option the pointer left; entering another option keeps the pointer inside.
    function outOfBoundsStart() { outOfBounds.restart() }
    function autoResetWidthHeight() {
        var w = minWidth
        var h = 2 * menuVerticalMarginOffset
        for (var i = 0; i < menuModel.length; ++i) {
            var o = menuModel[i]
            if (!o.show)
                continue
            h += o.isSeparationLine ? separateItemHeight : itemHeight
            if (!o.isSeparationLine)
                w = Math.max(w, optionMinWidth(i))
        }
        width = w
        height = h
    }

    onOptionEntered: outOfBounds.stop()

    Timer {
        id: outOfBounds
        interval: root.outOfBoundsDelay
        onTriggered: {
            root.containMouse = false
            root.exited()
        }
    }

    Column {
        id: column
        y: root.menuVerticalMarginOffset
        width: root.width
        Repeater {
            id: repeater
            model: root.menuModel
            delegate: RightClickMenuOption {
                menu: root
                option: modelData
                optionIndex: index
            }
        }
    }

    onMenuModelChanged: Qt.callLater(autoResetWidthHeight)
    Component.onCompleted: autoResetWidthHeight()
}
