import QtQuick 2.15
import QtQuick.Controls.Styles 1.4

// The table's scroll bars: a flat track and a round handle in the table's colours, no arrows.
TableViewStyle {
    id: style
    transientScrollBars: false
    backgroundColor: "transparent"
    alternateBackgroundColor: "transparent"
    textColor: control.txtColorUnselect
    highlightedTextColor: control.txtColorSelected
    incrementControl: Item { }
    decrementControl: Item { }
    corner: Item { }
    scrollBarBackground: Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        color: control.scrollbarBgColor
        radius: control.scrollbarRadius
    }
    handle: Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        color: control.scrollbarHandleColor
        radius: control.scrollbarRadius
    }
}
