import QtQml 2.15

// One entry of a right-click menu.
QtObject {
    property string text: ""
    property string hintText: ""
    property bool hasSubMenu: false
    property bool hasCheckBox: false
    property bool isSeparationLine: false
    property bool enabled: true
    property bool show: true
    property bool toggled: false
    property bool checked: false
    property color bgColor: "transparent"
    property color pressColor: "#000000"
    property real hoverOpa: 0.08
}
