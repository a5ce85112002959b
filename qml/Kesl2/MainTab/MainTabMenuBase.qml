import QtQuick 2.15
import QtQuick.Window 2.15
import "../fonts"
import "../Common/UserPermission"
import "../KorvQuick/KvRightClickMenu"
import "."

// What the tab menu and the bar menu share: the menu itself, its sub-menus (the alarm one, and
// the screen list of the tab menu), placing inside the window, and closing when the focus goes.
// The sub-menus are plain menus without focus of their own, so opening one keeps this one open.
FocusScope {
    id: root

    property var tabView: null
    property string tabUid: ""
    property bool withTabOptions: false
    property int subMenuCloseDelay: 300
    readonly property alias menu: mainMenu
    readonly property alias alarmSubMenu: alarmMenu
    readonly property alias screenSubMenu: screenMenu
    readonly property var openedSubMenu: core.opened

    signal closed()

    x: 0; y: 0
    z: 1000
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    readonly property bool alarmOptionsShown: UserPermission.hasLive && UserPermission.hasAlarmOperation
    readonly property int screenCount: tabView ? tabView.screenCount : 0

    function clientSettings() {
        return (typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin !== null) ? ClientSettingsPlugin : null
    }
    // Without the flag in the client settings the client always switches.
    function alwaysSwitchToAlarmTab() {
        var s = clientSettings()
        return !s || s.alwaysSwitchToAlarmTab === undefined ? true : !!s.alwaysSwitchToAlarmTab
    }

    function openAt(px, py) {
        core.rebuild()
        mainMenu.autoResetWidthHeight()
        mainMenu.x = Math.max(0, Math.min(px, width - mainMenu.width))
        mainMenu.y = Math.max(0, Math.min(py, height - mainMenu.height))
        mainMenu.visible = true
        root.forceActiveFocus()
    }
    function close() {
        if (!mainMenu.visible)
            return
        core.closeSubMenu()
        mainMenu.visible = false
        closed()
    }
    function openSubMenuOf(optIdx) {
        var sub = core.subMenuOf(optIdx)
        if (!sub)
            return
        closeTimer.stop()
        if (core.opened === sub)
            return
        core.closeSubMenu()
        sub.autoResetWidthHeight()
        var pos = mainMenu.getListItemPos(optIdx)
        // Beside the option, or on the other side when the window's edge is in the way; moved up
        // when it would leave the window at the bottom.
        var sx = mainMenu.x + mainMenu.width
        if (sx + sub.width > width)
            sx = mainMenu.x - sub.width
        var sy = mainMenu.y + pos.y - sub.menuVerticalMarginOffset
        if (sy + sub.height > height)
            sy = height - sub.height
        sub.x = Math.max(0, sx)
        sub.y = Math.max(0, sy)
        sub.visible = true
        core.opened = sub
        core.openedOption = optIdx
    }

    onActiveFocusChanged: if (!activeFocus) close()

    QtObject {
        id: core
        property var opened: null
        property int openedOption: -1
        property int alarmOption: -1
        property int screenOption: -1

        function subMenuOf(optIdx) {
            if (optIdx === alarmOption && optIdx >= 0)
                return alarmMenu
            if (optIdx === screenOption && optIdx >= 0)
                return screenMenu
            return null
        }
        function closeSubMenu() {
            closeTimer.stop()
            if (opened) {
                if (opened === screenMenu && root.tabView)
                    root.tabView.hideScreenIdentity()
                opened.visible = false
            }
            opened = null
            openedOption = -1
        }
        function option(props) {
            return optionComponent.createObject(root, props)
        }
        function rebuild() {
            var list = [option({ text: qsTr("New tab") })]
            alarmOption = -1
            screenOption = -1
            if (root.alarmOptionsShown) {
                alarmOption = list.length
                list.push(option({ text: qsTr("New alarm tab"), hasSubMenu: true }))
            }
            if (root.withTabOptions) {
                list.push(option({ isSeparationLine: true }))
                screenOption = list.length
                list.push(option({ text: qsTr("Send to screen"), hasSubMenu: true, enabled: root.screenCount > 0 }))
                list.push(option({ isSeparationLine: true }))
                list.push(option({ text: qsTr("Close") }))
            }
            mainMenu.menuModel = list

            var hasAlarm = !!root.tabView && root.tabView.hasAlarmTab
            alarmMenu.menuModel = [option({ text: hasAlarm ? qsTr("Go to alarm tab") : qsTr("New alarm tab") }),
                                   option({ text: qsTr("Always switch to alarm tab"), hasCheckBox: true,
                                            checked: root.alwaysSwitchToAlarmTab() })]
            var screens = []
            for (var i = 0; i < root.screenCount; ++i)
                screens.push(option({ text: qsTr("Screen %1").arg(i + 1) }))
            screenMenu.menuModel = screens
        }
    }

    Component { id: optionComponent; OptionElement {} }

    Timer {
        id: closeTimer
        interval: root.subMenuCloseDelay
        onTriggered: core.closeSubMenu()
    }

    // A press anywhere else closes the menu and still reaches what is under the pointer.
    MouseArea {
        anchors.fill: parent
        enabled: mainMenu.visible
        acceptedButtons: Qt.AllButtons
        onPressed: {
            mouse.accepted = false
            root.close()
        }
    }

    KvRightClickMenu {
        id: mainMenu
        objectName: "mainTabMenu"
        visible: false
        optTxtFamily: RobotoRegular.name
        onOpenSubMenu: root.openSubMenuOf(optIndex)
        onOptionEntered: {
            if (core.subMenuOf(optIndex))
                root.openSubMenuOf(optIndex)
            else if (core.opened)
                closeTimer.restart()
        }
        onOptionSelected: {
            var o = menuModel[index]
            if (o.hasSubMenu)
                return
            var text = o.text
            root.close()
            if (!root.tabView)
                return
            if (text === qsTr("New tab"))
                root.tabView.addNewTab()
            else if (text === qsTr("Close"))
                root.tabView.closeButtonClicked(root.tabUid)
        }
    }

    KvRightClickMenu {
        id: alarmMenu
        objectName: "alarmSubMenu"
        visible: false
        optTxtFamily: mainMenu.optTxtFamily
        onEntered: closeTimer.stop()
        onExited: closeTimer.restart()
        onOptionSelected: {
            root.close()
            if (!root.tabView)
                return
            if (index === 0) {
                root.tabView.addTab(MainTabType.alarm)
                return
            }
            var s = root.clientSettings()
            if (s && s.alwaysSwitchToAlarmTab !== undefined)
                s.alwaysSwitchToAlarmTab = !s.alwaysSwitchToAlarmTab
        }
    }

    KvRightClickMenu {
        id: screenMenu
        objectName: "screenSubMenu"
        visible: false
        optTxtFamily: mainMenu.optTxtFamily
        onEntered: closeTimer.stop()
        onExited: closeTimer.restart()
        onOptionEntered: if (root.tabView) root.tabView.showScreenIdentity(optIndex)
        // Leaving one entry for the next may come after entering the next: hide only its own number.
        onOptionExited: if (root.tabView) root.tabView.hideScreenIdentity(optIndex)
        onOptionSelected: {
            var uid = root.tabUid
            root.close()
            if (root.tabView)
                root.tabView.dropTabToScreen(index, uid, root.tabView.indexOfUid(uid))
        }
    }
}
