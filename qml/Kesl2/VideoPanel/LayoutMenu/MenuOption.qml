import QtQml 2.15
import "../../KorvQuick/KvRightClickMenu"

// A cell-menu entry: what choosing it does and, for a sub-menu entry, what hovering it does.
OptionElement {
    property var action: null
    property var hover: null
}
