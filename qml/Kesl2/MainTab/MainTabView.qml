import QtQuick 2.15
import QtQuick.Window 2.15
import "../Common"
import "../Common/Tooltip"
import "../fonts"
import "SendToScreenPanel"
import "."

// The tab bar of the toolbar: one tab per open view. It only manages the tabs (which is current,
// their order, which screen shows each one); the views behind them belong to the toolbar.
Item {
    id: root

    readonly property int tabCount: tabModel.count
    readonly property string curMainTabId: core.curId
    readonly property int curMainTabIndex: core.curIndex
    property var screenInfoList: (typeof ScreenInfoPlugin !== "undefined" && ScreenInfoPlugin !== null
                                  && !!ScreenInfoPlugin.screenInfo && ScreenInfoPlugin.screenInfo.length !== undefined)
                                 ? ScreenInfoPlugin.screenInfo : []
    readonly property int screenCount: screenInfoList.length
    // The screen the main window is on; moving onto a screen that shows a tab brings that tab back.
    property int mainWinScreenIdx: ApplicationInfo.screenIdxOfMainWin
    property string alarmTabUid: ""
    property string emapTabUid: ""
    property string settingTabUid: ""
    readonly property bool hasAlarmTab: alarmTabUid !== ""
    readonly property string dragAndDropKey: "mainTabDelegateDragAndDropKey"
    // How far a pressed tab is pulled up or down before it leaves the bar for the map.
    readonly property int pullDistance: 25
    property int tipDelay: 1000
    property int removeDuration: 100
    readonly property real removingWidth: core.removingWidth
    readonly property int removingIndex: core.removingUid === "" ? -1 : indexOfUid(core.removingUid)

    readonly property alias model: tabModel
    readonly property alias tabViewer: viewer
    readonly property alias newTabButton: newTabButton
    readonly property alias sendToScreenPanel: sendPanel
    readonly property alias dragProxy: proxy
    readonly property var tabMenu: tabMenuLoader.item
    readonly property var barMenu: barMenuLoader.item

    signal closeButtonClicked(string uid)
    signal tabAppended(string uid, int type)
    signal tabRemoved(string uid)
    signal tabSent(string uid, int screenIdx)
    signal tabReturnedToMainWin(string uid)
    signal addNewTab()
    signal addTab(int type)
    signal tabStartDragging(int type)
    signal tabStopDragging(int type)

    height: 36
    implicitWidth: 500

    // ---- tabs ------------------------------------------------------------------------------

    function indexOfUid(uid) {
        for (var i = 0; i < tabModel.count; ++i)
            if (tabModel.get(i).uid === uid)
                return i
        return -1
    }
    function getTabUid(idx) {
        return idx >= 0 && idx < tabModel.count ? tabModel.get(idx).uid : ""
    }
    function getTabInfo(uid) {
        var i = indexOfUid(uid)
        if (i < 0)
            return undefined
        var t = tabModel.get(i)
        return { screenIdx: t.screenIdx, type: t.type, uid: t.uid }
    }
    function getTabItem(idx) {
        return viewer.itemAt(idx)
    }

    function appendTab(uid, type, iconSource, tipName) {
        if (uid === undefined || uid === null || String(uid) === "" || indexOfUid(String(uid)) >= 0) {
            console.warn("MainTabView: appendTab ignored for uid", uid)
            return
        }
        uid = String(uid)
        tabModel.append({ uid: uid, type: type, iconSource: String(iconSource || ""), tipName: String(tipName || ""),
                          screenIdx: -1, notification: false })
        core.record(uid, type)
        tabAppended(uid, type)
        core.setCurrent(tabModel.count - 1)
        viewer.scrollToEnd()
    }

    function changeTabContent(uid, type, iconSource, tipName) {
        var i = indexOfUid(uid)
        if (i < 0)
            return
        tabModel.setProperty(i, "type", type)
        tabModel.setProperty(i, "iconSource", String(iconSource || ""))
        tabModel.setProperty(i, "tipName", String(tipName || ""))
        core.forget(uid)
        core.record(uid, type)
    }

    function removeTab(uid) {
        var i = indexOfUid(uid)
        if (i < 0)
            return
        tabRemoved(uid)
        core.forget(uid)
        core.startRemoval(uid)
    }

    function setCurrentMainTabIndexByUid(uid) {
        var i = indexOfUid(uid)
        if (i >= 0 && tabModel.get(i).screenIdx < 0)
            core.setCurrent(i)
    }

    function setTabProperty(uid, prop, value) {
        var i = indexOfUid(uid)
        if (i < 0)
            return
        tabModel.setProperty(i, prop, value)
        if (prop === "type") {
            core.forget(uid)
            core.record(uid, value)
        }
    }

    function startShiningEffect(uid) {
        setTabProperty(uid, "notification", true)
    }

    // Only a tab of the main window can be current: keep the current one if it is there, else
    // the first such tab after it, else the last one before it, else none.
    function adjustMainTabIndex() {
        var n = tabModel.count
        var cur = Math.min(core.curIndex, n - 1)
        if (cur < 0 && n > 0)
            cur = 0
        if (cur >= 0 && tabModel.get(cur).screenIdx < 0) {
            core.setCurrent(cur)
            return
        }
        for (var i = cur + 1; i < n; ++i)
            if (tabModel.get(i).screenIdx < 0) {
                core.setCurrent(i)
                return
            }
        for (var j = cur - 1; j >= 0; --j)
            if (tabModel.get(j).screenIdx < 0) {
                core.setCurrent(j)
                return
            }
        core.setCurrent(-1)
    }

    // Sends a tab to a screen: the main window's screen brings it back, its own screen changes
    // nothing, another screen first sends back the tab shown there.
    function dropTabToScreen(screenIdx, tabUid, tabVisualIdx) {
        var i = indexOfUid(tabUid)
        if (i < 0 || screenIdx < 0)
            return
        var t = tabModel.get(i)
        if (screenIdx === mainWinScreenIdx) {
            if (t.screenIdx >= 0) {
                tabModel.setProperty(i, "screenIdx", -1)
                tabReturnedToMainWin(tabUid)
            }
            core.setCurrent(i)
            return
        }
        if (t.screenIdx === screenIdx)
            return
        for (var k = 0; k < tabModel.count; ++k)
            if (k !== i && tabModel.get(k).screenIdx === screenIdx) {
                var other = tabModel.get(k).uid
                tabModel.setProperty(k, "screenIdx", -1)
                tabReturnedToMainWin(other)
                core.setCurrent(k)
                break
            }
        tabModel.setProperty(i, "screenIdx", screenIdx)
        tabSent(tabUid, screenIdx)
        adjustMainTabIndex()
    }

    function mainPanelMoveToScreen(screenIdx) {
        for (var i = 0; i < tabModel.count; ++i)
            if (screenIdx >= 0 && tabModel.get(i).screenIdx === screenIdx) {
                dropTabToScreen(screenIdx, tabModel.get(i).uid, i)
                return
            }
    }

    function closeFirstOfType(type) {
        for (var i = 0; i < tabModel.count; ++i)
            if (tabModel.get(i).type === type) {
                closeButtonClicked(tabModel.get(i).uid)
                return true
            }
        return false
    }
    function closeEmapViewTab() { return closeFirstOfType(MainTabType.emap) }
    function closeSettingsViewTab() { return closeFirstOfType(MainTabType.setting) }

    function showScreenIdentity(screenIdx) { sendPanel.showScreenIdentity(screenIdx) }
    // Without an index every number goes; with one, only that screen's.
    function hideScreenIdentity(screenIdx) {
        if (screenIdx === undefined || sendPanel.identityIndicator.screenIdx === screenIdx)
            sendPanel.hideScreenIdentity()
    }

    // ---- menus -----------------------------------------------------------------------------

    function menuHost() {
        return root.Window.contentItem ? root.Window.contentItem : root
    }
    function openTabRightClickMenu(tab, point) {
        barMenuLoader.active = false
        tabMenuLoader.active = false
        tabMenuLoader.tabUid = tab.tabUid
        tabMenuLoader.active = true
        var p = root.mapToItem(tabMenuLoader.item.parent, point.x, point.y)
        tabMenuLoader.item.openAt(p.x, p.y)
    }
    function openMainTabViewRightClickMenu(x, y) {
        tabMenuLoader.active = false
        barMenuLoader.active = false
        barMenuLoader.active = true
        var p = root.mapToItem(barMenuLoader.item.parent, x, y)
        barMenuLoader.item.openAt(p.x, p.y)
    }

    // ---- pointer, called by the tabs -------------------------------------------------------

    function tabPressed(tab) {
        if (tab.tabScreenIdx < 0)
            core.setCurrent(tab.tabIndex)
        tab.forceActiveFocus()
        core.pressInTab = 0
    }
    function tabClicked(tab) {
        if (tab.tabType === MainTabType.alarm && tab.tabNotification)
            setTabProperty(tab.tabUid, "notification", false)
        viewer.revealAround(tab.tabIndex)
    }
    // Returns the drag mode after the move: "press", "reorder" or "free".
    function tabMoved(tab, mode, pressPoint, p) {
        var dx = p.x - pressPoint.x, dy = p.y - pressPoint.y
        if (mode === "press")
            core.pressInTab = pressPoint.x - core.tabLeft(tab.tabIndex)
        if (mode !== "free" && screenCount > 1 && Math.abs(dy) > pullDistance) {
            tab.dragOffset = 0
            core.startFree(tab)
            mode = "free"
        }
        if (mode === "free") {
            core.moveFree(p)
            return mode
        }
        if (mode === "press" && Math.abs(dx) < Qt.styleHints.startDragDistance)
            return mode
        var target = viewer.indexAtX(p.x - viewer.x)
        if (target >= 0 && target !== tab.tabIndex)
            core.swap(tab.tabIndex, target)
        tab.dragOffset = p.x - core.tabLeft(tab.tabIndex) - core.pressInTab
        return "reorder"
    }
    function tabReleased(tab, mode, p) {
        tab.dragOffset = 0
        if (mode === "free" || (mode === "cancel" && proxy.Drag.active))
            core.endFree(mode !== "cancel")
    }

    function tabHovered(tab) {
        core.tipTab = tab
        core.tipText = qsTranslate("VariableTrans", tab.tabTipName)
        tip.hide()
        tipTimer.restart()
    }
    function closeHovered(tab) {
        core.tipTab = tab
        core.tipText = qsTr("Close")
        tip.hide()
        tipTimer.restart()
    }
    function tabUnhovered(tab) {
        if (core.tipTab !== tab)
            return
        tipTimer.stop()
        tip.hide()
        core.tipTab = null
    }

    QtObject {
        id: core
        property int curIndex: -1
        property string curId: ""
        property real removingWidth: 0
        property string removingUid: ""
        property real pressInTab: 0
        property var tipTab: null
        property string tipText: ""

        function setCurrent(i) {
            curIndex = i
            curId = i >= 0 && i < tabModel.count ? tabModel.get(i).uid : ""
        }
        function record(uid, type) {
            if (type === MainTabType.alarm)
                root.alarmTabUid = uid
            else if (type === MainTabType.emap)
                root.emapTabUid = uid
            else if (type === MainTabType.setting)
                root.settingTabUid = uid
        }
        function forget(uid) {
            if (root.alarmTabUid === uid)
                root.alarmTabUid = ""
            if (root.emapTabUid === uid)
                root.emapTabUid = ""
            if (root.settingTabUid === uid)
                root.settingTabUid = ""
        }
        function tabLeft(idx) {
            return viewer.x + idx * viewer.tabWidth - viewer.contentX
        }
        // The two tabs change places; the current tab follows the one that was current.
        function swap(a, b) {
            if (a === b)
                return
            var lo = Math.min(a, b), hi = Math.max(a, b)
            tabModel.move(lo, hi, 1)
            if (hi - lo > 1)
                tabModel.move(hi - 1, lo, 1)
            if (curIndex === a)
                curIndex = b
            else if (curIndex === b)
                curIndex = a
        }

        // Removal shrinks the tab first; a second removal finishes the running one at once.
        function startRemoval(uid) {
            if (removingUid !== "")
                removeAnimation.complete()
            var i = root.indexOfUid(uid)
            var item = viewer.itemAt(i)
            removingUid = uid
            removingWidth = viewer.tabWidth
            if (item)
                item.removing = true
            removeAnimation.restart()
        }
        function finishRemoval() {
            var uid = removingUid
            removingUid = ""
            var i = root.indexOfUid(uid)
            if (i < 0)
                return
            var keep = curIndex
            tabModel.remove(i)
            // the tab's view goes with its row: the host gives back what it freed
            if (typeof framework !== "undefined" && framework)
                framework.viewClosed()
            if (i < keep)
                keep -= 1
            curIndex = keep
            root.adjustMainTabIndex()
        }

        function startFree(tab) {
            proxy.tabUid = tab.tabUid
            proxy.tabType = tab.tabType
            proxy.tabVisualIdx = tab.tabIndex
            proxy.iconSource = tab.tabIconSource
            proxy.width = viewer.tabWidth
            for (var s = 0; s < root.screenCount; ++s) {
                var type = MainTabType.none
                if (s === root.mainWinScreenIdx) {
                    type = curIndex >= 0 ? tabModel.get(curIndex).type : MainTabType.none
                } else {
                    for (var k = 0; k < tabModel.count; ++k)
                        if (tabModel.get(k).screenIdx === s) {
                            type = tabModel.get(k).type
                            break
                        }
                }
                sendPanel.setScreenType(s, type)
            }
            sendPanel.x = Math.max(0, core.tabLeft(tab.tabIndex))
            sendPanel.y = root.height
            sendPanel.visible = true
            root.tabStartDragging(tab.tabType)
        }
        function moveFree(p) {
            proxy.x = p.x - pressInTab
            proxy.y = p.y - proxy.height / 2
            proxy.Drag.hotSpot.x = pressInTab
            proxy.Drag.hotSpot.y = proxy.height / 2
            if (!proxy.Drag.active)
                proxy.Drag.active = true
        }
        function endFree(drop) {
            var type = proxy.tabType
            if (proxy.Drag.active) {
                if (drop)
                    proxy.Drag.drop()
                else
                    proxy.Drag.cancel()
            }
            proxy.Drag.active = false
            sendPanel.visible = false
            sendPanel.hideScreenIdentity()
            root.tabStopDragging(type)
        }
    }

    NumberAnimation {
        id: removeAnimation
        target: core
        property: "removingWidth"
        to: 0
        duration: root.removeDuration
        onFinished: core.finishRemoval()
    }

    ListModel { id: tabModel }

    // Right click on the empty bar.
    MouseArea {
        objectName: "tabBarBackground"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: root.openMainTabViewRightClickMenu(mouse.x, mouse.y)
    }

    TabViewer {
        id: viewer
        objectName: "tabViewer"
        width: Math.max(0, root.width - newTabButton.width)
        height: root.height
        model: tabModel
        delegate: MainTabDelegate {
            tabView: root
            tabIndex: index
            tabUid: model.uid
            tabType: model.type
            tabIconSource: model.iconSource
            tabTipName: model.tipName
            tabScreenIdx: model.screenIdx
            tabNotification: model.notification
            tabWidth: viewer.tabWidth
        }
    }

    Item {
        id: newTabButton
        objectName: "newTabButton"
        width: 46
        height: 36
        x: viewer.x + Math.min(viewer.count * viewer.tabWidth - viewer.contentX, viewer.width)
        Rectangle {
            anchors.fill: parent
            color: newTabArea.pressed ? "#1a000000" : newTabArea.containsMouse ? "#0dffffff" : "transparent"
        }
        Image {
            anchors.centerIn: parent
            width: 16; height: 16
            sourceSize: Qt.size(16, 16)
            source: "../img/btn_tab_new.svg"
        }
        MouseArea {
            id: newTabArea
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton
            onEntered: {
                core.tipTab = newTabButton
                core.tipText = qsTr("New tab")
                tipTimer.restart()
            }
            onExited: root.tabUnhovered(newTabButton)
            onClicked: {
                root.tabUnhovered(newTabButton)
                root.addNewTab()
            }
        }
    }

    // What a tab pulled off the bar looks like while it is carried to the map.
    Rectangle {
        id: proxy
        objectName: "tabDragProxy"
        property string tabUid: ""
        property int tabType: MainTabType.none
        property int tabVisualIdx: -1
        property string iconSource: ""
        visible: Drag.active
        z: 200
        width: 36; height: 36
        radius: 4
        color: "#2b3033"
        opacity: 0.8
        // Internal: activating it starts the drag, and moving it moves the drag.
        Drag.dragType: Drag.Internal
        Drag.keys: [root.dragAndDropKey]
        Drag.source: proxy
        Image {
            anchors.centerIn: parent
            width: 20; height: 20
            sourceSize: Qt.size(20, 20)
            source: proxy.iconSource
        }
    }

    SendToScreenPanel {
        id: sendPanel
        objectName: "sendToScreenPanel"
        visible: false
        z: 150
        screenInfoList: root.screenInfoList
        dragKey: root.dragAndDropKey
        onDropped: {
            if (dragSource && dragSource.tabUid !== undefined)
                root.dropTabToScreen(screenIdx, dragSource.tabUid, dragSource.tabVisualIdx)
        }
    }

    Timer {
        id: tipTimer
        interval: root.tipDelay
        onTriggered: {
            var t = core.tipTab
            if (!t || core.tipText === "")
                return
            var host = tip.parent
            var p = t.mapToItem(host, t.width / 2, t.height)
            tip.text = core.tipText
            tip.arrowDirection = tip.direct.down
            tip.arrowX = p.x
            tip.arrowY = p.y
            tip.show()
        }
    }

    Tooltip {
        id: tip
        objectName: "mainTabTip"
        parent: root.menuHost()
        visible: false
        z: 900
    }

    Loader {
        id: tabMenuLoader
        property string tabUid: ""
        active: false
        sourceComponent: TabRightClickMenu {
            parent: root.menuHost()
            tabView: root
            tabUid: tabMenuLoader.tabUid
            onClosed: Qt.callLater(function () { tabMenuLoader.active = false })
        }
    }
    Loader {
        id: barMenuLoader
        active: false
        sourceComponent: MainTabViewRightClickMenu {
            parent: root.menuHost()
            tabView: root
            onClosed: Qt.callLater(function () { barMenuLoader.active = false })
        }
    }

    onMainWinScreenIdxChanged: mainPanelMoveToScreen(mainWinScreenIdx)
}
