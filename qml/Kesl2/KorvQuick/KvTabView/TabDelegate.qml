import QtQuick 2.15
import "../KvStateStyleRect"

// A tab of KvTabView (`hostID`): a click makes it the view's current tab and remembers the one before.
KvStateStyleRect {
    id: tab

    property var hostID: null
    property int tabIndex: -1
    property alias text: label.text
    readonly property bool current: hostID ? hostID.currentTabIdx === tabIndex : false
    readonly property var look: _GProperty_.kvTabView

    width: label.implicitWidth + 2 * look.textMargin
    height: hostID ? hostID.tabHeight : 30
    color: current ? look.currentTabColor : look.tabColor
    border.width: 0
    hoverOpacity: 0.3
    isHovered: area.containsMouse
    isPressed: area.pressed

    Text {
        id: label
        objectName: "tabText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        color: tab.current ? tab.look.currentTextColor : tab.look.textColor
        font.pixelSize: 14
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            if (!tab.hostID)
                return
            tab.hostID.previousTabIdx = tab.hostID.currentTabIdx
            tab.hostID.currentTabIdx = tab.tabIndex
        }
    }
    Component.onCompleted: if (!hostID) console.log("hostID undefined")
}
