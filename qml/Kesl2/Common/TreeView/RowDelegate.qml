import QtQuick 2.15

// A transparent row of Tree, framed while selected. The tree's row loader is the parent.
Rectangle {
    readonly property var rowStyleData: parent && parent.styleData !== undefined ? parent.styleData : null
    readonly property bool selected: rowStyleData ? rowStyleData.selected === true : false

    height: _GProperty_.kvTreeView.rowHeight
    color: "transparent"
    border.width: selected ? 1 : 0
    border.color: "#44a8f6"
}
