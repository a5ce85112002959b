import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "../Common"
import "../Common/UserPermission"
import "../Common/MessageBox"
import "../Common/WindowController"
import "../Common/WindowDragControl"
import "../Common/SystemMonitor"
import "../MainTab"
import "../MainTab/TabContent/LauncherView"
import "../Setting"
import "Features"
import "../js/Logger.js" as Logger
import "../js/Common.js" as Common
import "../js/QryCtrl.js" as QryCtrl

// The 40-pixel bar at the top of the main panel: tab bar, feature buttons and window buttons. It
// owns every tab's view (made on demand from the tab kind's document), opens the first tabs, opens
// the alarm and e-map tabs on notifications and guards closing a tab that still has work.
Item {
    id: keslToolbar

    // Where the views are made (the main panel's content area) and the window the bar belongs to.
    property Item contentArea: null
    property var mainWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property bool isStandalone: typeof uifEnv !== "undefined" && typeof framework !== "undefined"
                                         && framework !== null && framework.isStandalone

    // Kinds of tab from the feature profiles: [{ viewType, source, iconSource, tipName, unique }].
    readonly property var tabViews: miner.tabViews
    readonly property bool featuresMined: d.mined

    readonly property bool alwaysSwitchToEMapTab: true
    readonly property bool alwaysSwitchToAlarmTab: typeof ClientSettingsPlugin !== "undefined" && ClientSettingsPlugin !== null
                                                   && ClientSettingsPlugin.alwaysSwitchToAlarmTab !== undefined
                                                   ? ClientSettingsPlugin.alwaysSwitchToAlarmTab : true
    readonly property bool isTakenOver: QryCtrl.isTakenOver("")
    readonly property bool isLiveOnly: UserPermission.hasLive && !UserPermission.hasPlayback
    readonly property bool isPlaybackOnly: isStandalone || (UserPermission.hasPlayback && !UserPermission.hasLive)

    // The pause after applying a saved view of 16 or more cells at start-up (tests lower it).
    property int bigViewPause: 3000

    readonly property alias tabView: mainTabView
    readonly property alias functionButtons: functionButtons
    readonly property alias viewModel: vm
    readonly property alias featureMiner: miner
    readonly property alias warningMessageBox: warningBox
    readonly property alias windowController: windowController
    readonly property var tabViewRecords: vm.tabViewRecords
    readonly property var uniqueTabs: vm.uniqueTabs
    readonly property var currentView: vm.viewOf(mainTabView.curMainTabId)

    signal contentShowed(var content, int screenIdx)
    signal contentShowedInMain(var content)
    signal emptyScreenWinClosed(int screenIdx)
    signal logout()
    signal openAudioControlPanel(var camNodeId, int screenIndex)
    signal talkToCamera(var camNodeId, bool isLive, int screenIndex)
    signal focusCellPlayTypeChanged(var camNodeId, var playType, int screenIndex)

    height: 40
    implicitWidth: 1200

    // ---- tab kinds and views ------------------------------------------------------------------

    function tabKind(type) {
        for (var i = 0; i < tabViews.length; ++i)
            if (tabViews[i].viewType === type)
                return tabViews[i]
        return null
    }
    function isUniqueType(type) {
        var k = tabKind(type)
        return !!k && k.unique
    }
    function getTabView(uid) { return vm.viewOf(uid) }
    function tabTypeOf(uid) {
        var info = mainTabView.getTabInfo(uid)
        return info ? info.type : MainTabType.none
    }
    function isLivePlayback(type) { return type === MainTabType.live || type === MainTabType.playback }
    function viewsOfTypes(types) {
        var l = []
        for (var i = 0; i < vm.tabViewRecords.length; ++i) {
            var r = vm.tabViewRecords[i]
            if (r.panelObj && types.indexOf(tabTypeOf(r.uid)) >= 0)
                l.push(r.panelObj)
        }
        return l
    }

    function appendTabView(type) {
        var existing = vm.uniqueUidOf(type)
        if (existing !== "" && mainTabView.indexOfUid(existing) >= 0) {
            Logger.info("Append tab is unique, type:" + type + ", exist uid:" + existing, "Toolbar")
            mainTabView.setCurrentMainTabIndexByUid(existing)
            return existing
        }
        var kind = tabKind(type)
        var uid = Common.guid()
        // The tab bar reports the new tab, which makes its view (createTabView).
        mainTabView.appendTab(uid, type, kind ? kind.iconSource : "", kind ? kind.tipName : "")
        if (kind && kind.unique) {
            vm.addUnique(type, uid)
            Logger.info("Append tab add in unique list, type:" + type + ", uid:" + uid, "Toolbar")
        }
        return uid
    }
    // What the feature buttons call.
    function openTabView(type) { return appendTabView(type) }

    function createTabView(uid, type, sourceOverride) {
        var kind = tabKind(type)
        var source = sourceOverride ? String(sourceOverride) : (kind ? String(kind.source) : "")
        if (source === "") {
            Logger.info("Tab append tab view source is empty!!!", "Main panel toolbar")
            return null
        }
        var component = Qt.createComponent(source)
        if (component.status !== Component.Ready) {
            Logger.error("Create tab view source component failed " + component.errorString(), "Main panel toolbar")
            return null
        }
        var obj = component.createObject(contentArea ? contentArea : keslToolbar,
                                         { uid: uid, isLiveOnly: isLiveOnly, isPlaybackOnly: isPlaybackOnly,
                                           tabType: type, visible: false })
        if (!obj) {
            Logger.error("Load tab content error:" + component.errorString(), "Main panel toolbar")
            return null
        }
        d.connectView(obj, type)
        vm.setView(uid, obj)
        contentShowedInMain(obj)
        return obj
    }

    function removeTabView(uid) {
        var info = mainTabView.getTabInfo(uid)
        var screen = info ? info.screenIdx : -1
        vm.forget(uid)
        delete d.screens[uid]
        mainTabView.removeTab(uid)
        if (screen >= 0)
            Qt.callLater(d.checkScreenEmpty, screen)
        gc()
    }

    // ---- closing -------------------------------------------------------------------------------

    function handleonCloseButtonClicked(uid, deferAction) {
        var view = vm.viewOf(uid)
        if (!view) {
            Logger.error("Can't find tab by uid:" + uid, "Toolbar")
            return
        }
        var info = mainTabView.getTabInfo(uid)
        if (!info) {
            Logger.error("Can't find tab info by uid:" + uid, "Toolbar")
            return
        }
        var finish = function () {
            removeTabView(uid)
            if (typeof deferAction === "function")
                deferAction()
        }
        if (typeof view.dirtyCheck === "function") {
            view.dirtyCheck(finish)
            return
        }
        var type = info.type
        if (isLivePlayback(type) && view.isExportFinished === false
                && viewsOfTypes([MainTabType.live, MainTabType.playback]).length === 1
                && isLivePlayback(tabTypeOf(mainTabView.curMainTabId))) {
            d.ask(qsTr("Exporting videos.\nDo you want to close this tab?"), function () {
                if (typeof view.clearAllExportTasks === "function")
                    view.clearAllExportTasks()
                finish()
            })
            return
        }
        if (type === MainTabType.smartSearch && typeof view.isSearching === "function" && view.isSearching()) {
            d.ask(qsTr("Smart search II is still in progress.\nDo you want to close this tab?"), finish)
            return
        }
        if (type === MainTabType.alarmSearch) {
            if (typeof ExportMediaPlugin !== "undefined" && ExportMediaPlugin !== null)
                ExportMediaPlugin.clearAllAlarmTasks()
        }
        finish()
    }
    function closeTab(uid) { handleonCloseButtonClicked(uid, null) }
    function closeCurrentTab() {
        if (mainTabView.curMainTabId !== "")
            closeTab(mainTabView.curMainTabId)
    }

    // Closes the tabs one by one in creation order; a cancelled close stops the chain.
    function removeAllTabs(deferAction) {
        if (vm.tabViewRecords.length === 0) {
            // tabs whose view never came go without asking
            for (var i = mainTabView.tabCount - 1; i >= 0; --i)
                mainTabView.removeTab(mainTabView.getTabUid(i))
            if (typeof deferAction === "function")
                deferAction()
            return
        }
        handleonCloseButtonClicked(vm.tabViewRecords[0].uid, function () { removeAllTabs(deferAction) })
    }

    function getWorkingTabViewString() {
        var names = []
        if (viewsOfTypes([MainTabType.live, MainTabType.playback]).some(function (v) { return v.isExportFinished === false }))
            names.push(qsTr("Exporting videos"))
        if (viewsOfTypes([MainTabType.smartSearch]).some(function (v) {
            return typeof v.isSearching === "function" && v.isSearching() }))
            names.push(qsTr("Smart search II"))
        if (viewsOfTypes([MainTabType.setting]).some(function (v) { return v.hasDirty === true }))
            names.push(qsTr("Settings"))
        return names
    }
    function clearAllTabViewsTask() {
        viewsOfTypes([MainTabType.live, MainTabType.playback]).forEach(function (v) {
            if (typeof v.clearAllExportTasks === "function") v.clearAllExportTasks() })
        viewsOfTypes([MainTabType.smartSearch]).forEach(function (v) {
            if (typeof v.cancelSearch === "function") v.cancelSearch() })
        viewsOfTypes([MainTabType.setting]).forEach(function (v) {
            if (typeof v.forceRefreshCurrentConfigPanel === "function") v.forceRefreshCurrentConfigPanel() })
    }
    function closeAndResetAllLivePlaybackTabViewTasks() {
        viewsOfTypes([MainTabType.live, MainTabType.playback]).forEach(function (v) {
            if (typeof v.closeAndResetAllTasks === "function") v.closeAndResetAllTasks() })
    }

    // ---- start-up ------------------------------------------------------------------------------

    function startupWith(settings) { startup.startupWith(settings) }
    function startupWithLive() { startup.startupWithLive() }
    function loginByKeyscan() { startup.loginByKeyscan() }

    function reloadToolbar() {
        LauncherAppMiner.reload()
        // The first listing (made with the bar) is still being mined: it already sees what is
        // there now, so listing again would only mine everything twice before the first tabs.
        if (!d.everMined)
            return
        d.mined = false
        miner.reload()
    }

    // Button visibility by permission and take-over, then the button row again.
    function initButtons() {
        var show = {}
        show[ToolbarBtnType.setting] = !isTakenOver
        show[ToolbarBtnType.logSearch] = UserPermission.hasLogOperation
        show[ToolbarBtnType.alarmSearch] = UserPermission.hasAlarmOperation
        show[ToolbarBtnType.dataIntegrator] = UserPermission.hasDataBrennixOperation
        show[ToolbarBtnType.emap] = UserPermission.hasEMapOperation
        var buttons = miner.toolbarBtns.map(function (b) {
            var c = {}
            for (var k in b)
                c[k] = b[k]
            if (show[b.btnType] !== undefined)
                c.show = b.show !== false && show[b.btnType]
            return c
        })
        d.buttons = buttons
        functionButtons.addGroupButtons(isStandalone ? [] : miner.toolbarGroup, buttons)
    }
    function isButtonShown(btnType) {
        for (var i = 0; i < d.buttons.length; ++i)
            if (d.buttons[i].btnType === btnType)
                return d.buttons[i].show !== false
        return false
    }

    // ---- notifications and launcher -------------------------------------------------------------

    function handleAlarmNotifyPlayback(nodeID, timestamp) {
        var uid = ""
        for (var i = 0; i < vm.tabViewRecords.length && uid === ""; ++i)
            if (isLivePlayback(tabTypeOf(vm.tabViewRecords[i].uid)))
                uid = vm.tabViewRecords[i].uid
        if (uid === "")
            uid = appendTabView(MainTabType.playback)
        var view = vm.viewOf(uid)
        if (!view) {
            Logger.info("In handleAlarmNotifyPlayback, no playback tab and failed to create one.", "Toolbar")
            return
        }
        if (typeof view.handleAlarmNotifyPlayback === "function") {
            mainTabView.setCurrentMainTabIndexByUid(uid)
            view.handleAlarmNotifyPlayback(nodeID, timestamp)
        }
    }

    function switchTabViewContent(uid, appType, tabType, configCategoryType, configCategoryName, appSourceUrl,
                                  iconSourceUrl, tipName, unique, screenIndex) {
        var existing = vm.uniqueUidOf(tabType)
        if (existing !== "" && existing !== uid && mainTabView.indexOfUid(existing) >= 0) {
            Logger.info("Switching tab is unique, type:" + tabType + ", exist uid:" + existing, "Toolbar")
            var shown = vm.viewOf(existing)
            if (tabType === MainTabType.setting && shown && typeof shown.openConfigViewDirectly === "function")
                shown.openConfigViewDirectly(configCategoryType, configCategoryName)
            // the launcher's alarm search opens the criteria of the alarm tab it switches to, as it
            // does for a new one
            else if (tabType === MainTabType.alarmSearch && appType === LauncherType.search.event && shown
                     && typeof shown.openSlidePanel === "function")
                shown.openSlidePanel()
            mainTabView.setCurrentMainTabIndexByUid(existing)
            closeTab(uid)
            return
        }
        var view = createTabView(uid, tabType, appSourceUrl)
        if (!view)
            return
        if (screenIndex !== undefined && screenIndex !== -1)
            mainTabView.dropTabToScreen(screenIndex, uid, mainTabView.indexOfUid(uid))
        if (tabType === MainTabType.playback) {
            view.setDefaultPlaybackMode()
        } else if (tabType === MainTabType.live && appType === LauncherType.settings.tourConfig) {
            view.openRotationPanel()
        } else if (tabType === MainTabType.alarmSearch && appType === LauncherType.search.event) {
            view.openSlidePanel()
        } else if (tabType === MainTabType.smartSearch) {
            view.selectFirstNode()
        } else if (tabType === MainTabType.setting && typeof view.openConfigViewDirectly === "function") {
            if (configCategoryType === SettingType.category.device && configCategoryName === "SiteManagement")
                d.pressAddSiteWhenReady(view)
            view.openConfigViewDirectly(configCategoryType, configCategoryName)
        }
        mainTabView.changeTabContent(uid, tabType, iconSourceUrl, tipName)
        if (unique) {
            vm.addUnique(tabType, uid)
            Logger.info("Switching tab add in unique list, type:" + tabType + ", uid:" + uid, "Toolbar")
        }
    }

    function isSettingsTabExist() {
        var u = vm.uniqueUidOf(MainTabType.setting)
        return u !== "" && mainTabView.indexOfUid(u) >= 0
    }
    function backToSettingDashboard() {
        var u = vm.uniqueUidOf(MainTabType.setting)
        var view = vm.viewOf(u)
        if (!view)
            return
        mainTabView.setCurrentMainTabIndexByUid(u)
        if (typeof view.backToDashboard === "function")
            view.backToDashboard()
    }

    // ---- the bar itself ------------------------------------------------------------------------

    function showToolbar() {
        keslToolbar.y = 0
        keslToolbar.enabled = true
        keslToolbar.visible = true
    }
    function hideToolbar() {
        keslToolbar.enabled = false
        keslToolbar.y = -keslToolbar.height
    }
    function toggleFullScreen() { FullScreenViewModel.toggleFullScreen() }
    function openUserManual() { return OpenHelpDocument.open() }
    function closeWindow() {
        if (mainWindow && typeof mainWindow.closeWithConfirm === "function")
            mainWindow.closeWithConfirm()
    }

    QtObject {
        id: d
        property bool mined: false
        property bool everMined: false
        property var buttons: []
        // uid -> screen index of the tabs shown on other screens
        property var screens: ({})

        function connectView(obj, type) {
            obj.closeTabHotKeyPressed.connect(function () { keslToolbar.closeTab(obj.uid) })
            obj.openAudioControlPanel.connect(function (nodeId) {
                Logger.info("Open audio panel for camera node id:" + nodeId, "Toolbar")
                keslToolbar.openAudioControlPanel(nodeId, obj.screenIndex)
            })
            obj.talkToCamera.connect(function (nodeId, isLive) {
                Logger.info("Talk to camera node id:" + nodeId, "Toolbar")
                keslToolbar.talkToCamera(nodeId, isLive, obj.screenIndex)
            })
            obj.focusCellPlayTypeChanged.connect(function (nodeId, playType) {
                Logger.info("Focus cell node id:" + nodeId, "Toolbar")
                keslToolbar.focusCellPlayTypeChanged(nodeId, playType, obj.screenIndex)
            })
            if (type === MainTabType.live || type === MainTabType.playback || type === MainTabType.alarm) {
                if (obj.maximize)
                    obj.maximize.connect(function () { if (obj.screenIndex === -1) keslToolbar.hideToolbar() })
                if (obj.restore)
                    obj.restore.connect(function () { if (obj.screenIndex === -1) keslToolbar.showToolbar() })
                if (obj.smartSearchPanelOpened)
                    obj.smartSearchPanelOpened.connect(function (nodeID) {
                        var u = keslToolbar.appendTabView(MainTabType.smartSearch)
                        var s = vm.viewOf(u)
                        if (s && typeof s.select === "function")
                            s.select(nodeID)
                    })
            }
            if (type === MainTabType.launcher && obj.openApps)
                obj.openApps.connect(keslToolbar.switchTabViewContent)
        }

        function ask(text, action) {
            warningBox.messageTxtInfo.text = text
            warningBox.actionBtnInfo.text = qsTr("Close")
            warningBox.cancelBtnInfo.text = qsTr("Cancel")
            warningBox.delayAction = function () {
                warningBox.visible = false
                action()
            }
            // Cancel only closes the box; clear what an earlier question left behind.
            warningBox.delayActionForCancel = function () {}
            warningBox.open()
        }

        function pressAddSiteWhenReady(view) {
            var once = function (page) {
                view.configContentReady.disconnect(once)
                if (page && typeof page.clickAddSite === "function")
                    page.clickAddSite()
                else if (typeof view.clickAddSite === "function")
                    view.clickAddSite()
            }
            view.configContentReady.connect(once)
        }

        function checkScreenEmpty(screen) {
            for (var u in screens)
                if (screens[u] === screen)
                    return
            keslToolbar.emptyScreenWinClosed(screen)
        }
    }

    ToolbarViewModel { id: vm }

    FeatureMiner {
        id: miner
        onDone: {
            d.mined = true
            d.everMined = true
            keslToolbar.initButtons()
            startup.featuresReady()
        }
    }

    StartupControl {
        id: startup
        toolbar: keslToolbar
    }
    AlarmNotification {
        id: alarmNotification
        toolbar: keslToolbar
    }

    Background {
        objectName: "toolbarBackground"
        anchors.fill: parent
    }

    // Dragging the bar moves the window; a double click toggles maximised.
    WindowDragControls {
        objectName: "toolbarDragArea"
        anchors.fill: parent
        onMoveX: if (keslToolbar.mainWindow) keslToolbar.mainWindow.x += diff
        onMoveY: if (keslToolbar.mainWindow) keslToolbar.mainWindow.y += diff
        onDoubleClicked: windowController.setMaximized()
    }

    Image {
        id: logo
        objectName: "toolbarLogo"
        visible: Qt.platform.os === "windows"
        x: 10
        width: visible ? 80 : 0
        height: 24
        anchors.verticalCenter: parent.verticalCenter
        sourceSize: Qt.size(80, 24)
        source: keslToolbar.isStandalone ? "../img/logo_standalone.svg" : "../img/logo_toolbar.svg"
    }

    MainTabView {
        id: mainTabView
        objectName: "mainTabView"
        visible: !keslToolbar.isStandalone
        x: logo.x + logo.width + 10
        y: 4
        width: Math.max(0, functionButtons.x - x - 10)
        onTabAppended: keslToolbar.createTabView(uid, type)
        onCloseButtonClicked: keslToolbar.closeTab(uid)
        onCurMainTabIdChanged: {
            var v = vm.viewOf(curMainTabId)
            if (v)
                keslToolbar.contentShowedInMain(v)
        }
        onTabSent: {
            var old = d.screens[uid]
            d.screens[uid] = screenIdx
            var v = vm.viewOf(uid)
            if (v)
                keslToolbar.contentShowed(v, screenIdx)
            if (old !== undefined && old !== screenIdx)
                Qt.callLater(d.checkScreenEmpty, old)
        }
        onTabReturnedToMainWin: {
            var old = d.screens[uid]
            delete d.screens[uid]
            var v = vm.viewOf(uid)
            if (v)
                keslToolbar.contentShowedInMain(v)
            if (old !== undefined)
                Qt.callLater(d.checkScreenEmpty, old)
        }
        onAddTab: keslToolbar.appendTabView(type)
        onAddNewTab: keslToolbar.appendTabView(Preferences.settings.feature && Preferences.settings.feature.tab
                                               && Preferences.settings.feature.tab.launcherEnabled
                                               ? MainTabType.launcher : MainTabType.live)
    }

    FunctionButtons {
        id: functionButtons
        objectName: "functionButtons"
        visible: !keslToolbar.isStandalone
        toolbar: keslToolbar
        anchors.right: clientMonitor.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
    }

    SystemMonitor {
        id: clientMonitor
        objectName: "clientSystemMonitor"
        visible: !keslToolbar.isStandalone
        anchors.right: windowController.left
        anchors.rightMargin: visible ? 16 : 0
        anchors.verticalCenter: parent.verticalCenter
    }

    WindowController {
        id: windowController
        objectName: "toolbarWindowController"
        width: 120
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onClickCloseButton: keslToolbar.closeWindow()
    }

    Shortcut {
        sequence: "Ctrl+W"
        context: Qt.WindowShortcut
        enabled: !keslToolbar.isStandalone
        onActivated: keslToolbar.closeCurrentTab()
    }

    Connections {
        target: typeof JoystickPlugin !== "undefined" ? JoystickPlugin : null
        ignoreUnknownSignals: true
        function onDigitalButtonEscClicked() { FullScreenViewModel.setFullScreen(false) }
        function onFullScreenButtonClicked() { FullScreenViewModel.setFullScreen(true) }
    }

    // Full-screen view has no bar.
    Connections {
        target: FullScreenViewModel
        function onIsFullScreenChanged() {
            if (FullScreenViewModel.isFullScreen)
                keslToolbar.visible = false
            else
                keslToolbar.showToolbar()
        }
    }

    MessageBox {
        id: warningBox
        objectName: "toolbarWarningMessageBox"
        warning: true
    }
}
