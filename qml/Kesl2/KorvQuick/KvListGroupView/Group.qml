import QtQuick 2.15

// One column of the sorting bar: its title, the member role it shows and sorts by, and its look.
QtObject {
    property string title: ""
    property string displayRole: "nameRole"
    property size size: Qt.size(100, 30)
    // turns a member's value into the tile text (null: the value as text)
    property var hdlrDisplayFunc: null
    property bool ascending: true
    property Component importItemDelegate: null
    property Component rowDelegateChild: null
    property color bgColor: "#2b3033"
}
