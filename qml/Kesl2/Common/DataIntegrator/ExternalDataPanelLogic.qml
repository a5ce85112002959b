import QtQuick 2.15

// When the data panel's scroll bar and its back-to-top button show: while the pointer rests on the
// list or on the button, and only when the list is longer than the panel.
QtObject {
    property bool overList: false
    property bool overButton: false
    property bool scrollable: false
    readonly property bool barVisible: scrollable && (overList || overButton)
}
