import QtQuick 2.15
import "../fonts"
import "."

// One tab: its icon (a rocking alarm or map icon while it shines), the monitor mark of the screen
// it is shown on, a close button while hovered, and the pointer handling for choosing, reordering
// and dragging it onto the send-to-screen map.
FocusScope {
    id: root

    property var tabView: null
    property int tabIndex: -1
    property string tabUid: ""
    property int tabType: MainTabType.none
    property string tabIconSource: ""
    property string tabTipName: ""
    property int tabScreenIdx: -1
    property bool tabNotification: false
    property real tabWidth: 36
    readonly property bool isCurrent: !!tabView && tabView.curMainTabIndex === tabIndex && tabIndex >= 0
    readonly property bool hovered: area.containsMouse || closeArea.containsMouse
    readonly property bool shining: tabNotification
    readonly property alias closeButton: closeButton
    readonly property alias icon: icon
    readonly property alias canvas: canvas
    readonly property alias screenMark: screenMark
    property bool removing: false
    property real dragOffset: 0

    width: removing ? tabView.removingWidth : tabWidth
    // Tabs after one that shrinks away close the gap with it.
    x: tabIndex * tabWidth - (tabView && tabView.removingIndex >= 0 && tabIndex > tabView.removingIndex
                              ? tabWidth - tabView.removingWidth : 0)
    z: dragOffset !== 0 ? 1 : 0
    height: 36

    // Losing the active focus while current ends the shining.
    onActiveFocusChanged: if (!activeFocus && isCurrent && tabNotification && tabView)
                              tabView.setTabProperty(tabUid, "notification", false)

    Item {
        id: face
        x: root.dragOffset
        width: root.width
        height: root.height
        opacity: area.freeDragging ? 0.3 : 1

        MainTabCanvas {
            id: canvas
            anchors.fill: parent
            current: root.isCurrent
            hovered: root.hovered
            pressed: area.pressed
        }

        Rectangle {
            id: blink
            objectName: "tabBlink"
            anchors.fill: parent
            color: "#1f6a99"
            opacity: 0
            SequentialAnimation on opacity {
                running: root.tabNotification
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: 1; duration: 300 }
                NumberAnimation { from: 1; to: 0; duration: 300 }
                onRunningChanged: if (!running) blink.opacity = 0
            }
        }

        Image {
            id: icon
            objectName: "tabIcon"
            anchors.centerIn: parent
            width: 20; height: 20
            sourceSize: Qt.size(20, 20)
            source: !root.tabNotification ? root.tabIconSource
                    : root.tabType === MainTabType.emap ? "../img/icon_tab_map_shining.svg"
                                                        : "../img/icon_tab_alarm_shining.svg"
            SequentialAnimation on rotation {
                running: root.tabNotification
                loops: Animation.Infinite
                NumberAnimation { from: 0; to: 25; duration: 200 }
                NumberAnimation { from: 25; to: -25; duration: 400 }
                NumberAnimation { from: -25; to: 0; duration: 200 }
                onRunningChanged: if (!running) icon.rotation = 0
            }
        }

        // Shown on another screen: the number of that screen.
        Rectangle {
            id: screenMark
            objectName: "tabScreenMark"
            visible: root.tabScreenIdx >= 0
            width: 14; height: 11
            x: parent.width / 2 + 4
            y: 4
            radius: 1
            color: "#4fb0e6"
            Text {
                objectName: "tabScreenMarkText"
                anchors.centerIn: parent
                text: String(root.tabScreenIdx + 1)
                color: "#ffffff"
                font.family: RobotoBold.name
                font.pixelSize: 9
            }
        }
    }

    MouseArea {
        id: area
        objectName: "tabMouseArea"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        hoverEnabled: true
        preventStealing: true
        property point pressPoint
        property string mode: ""
        readonly property bool freeDragging: mode === "free"

        onEntered: if (root.tabView) root.tabView.tabHovered(root)
        onExited: if (root.tabView) root.tabView.tabUnhovered(root)
        onPressed: {
            if (!root.tabView)
                return
            root.tabView.tabUnhovered(root)
            if (mouse.button !== Qt.LeftButton)
                return
            pressPoint = mapToItem(root.tabView, mouse.x, mouse.y)
            mode = "press"
            root.tabView.tabPressed(root)
        }
        onPositionChanged: {
            if (!pressed || mode === "" || !root.tabView)
                return
            var p = mapToItem(root.tabView, mouse.x, mouse.y)
            mode = root.tabView.tabMoved(root, mode, pressPoint, p)
        }
        onReleased: {
            if (mode !== "" && root.tabView)
                root.tabView.tabReleased(root, mode, mapToItem(root.tabView, mouse.x, mouse.y))
            mode = ""
        }
        onCanceled: {
            if (mode !== "" && root.tabView)
                root.tabView.tabReleased(root, "cancel", Qt.point(0, 0))
            mode = ""
        }
        onClicked: {
            if (!root.tabView)
                return
            if (mouse.button === Qt.RightButton)
                root.tabView.openTabRightClickMenu(root, mapToItem(root.tabView, mouse.x, mouse.y))
            else
                root.tabView.tabClicked(root)
        }

        // Inside the tab's mouse area: hovering the button keeps the tab hovered.
        Item {
            id: closeButton
            objectName: "tabCloseButton"
            width: 18; height: 18
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.top: parent.top
            anchors.topMargin: 2
            visible: root.hovered && !area.pressed
            Rectangle {
                anchors.fill: parent
                radius: 2
                color: closeArea.pressed ? "#1a000000" : closeArea.containsMouse ? "#0dffffff" : "transparent"
            }
            Image {
                anchors.centerIn: parent
                width: 10; height: 10
                sourceSize: Qt.size(10, 10)
                source: "../img/btn_tab_close.svg"
            }
            MouseArea {
                id: closeArea
                objectName: "tabCloseArea"
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton
                onEntered: if (root.tabView) root.tabView.closeHovered(root)
                onExited: {
                    if (!root.tabView)
                        return
                    if (area.containsMouse)
                        root.tabView.tabHovered(root)
                    else
                        root.tabView.tabUnhovered(root)
                }
                onClicked: if (root.tabView) root.tabView.closeButtonClicked(root.tabUid)
            }
        }
    }
}
