import QtQuick 2.15
import QtQuick.Window 2.15
import KExtension.Preferences 1.0
import "Common"
import "Common/UserPermission"
import "Common/MessageBox"
import "Common/ScreenWindow"
import "Common/FramelessWindow"
import "KorvQuick/KvViewCell"
import "Toolbar"
import "MainPanelParts"
import "AlarmNotify"
import "ServerDatabasePath"
import "AutoSetup"
import "AutoSetup/ServerDatabase"
import "js/Logger.js" as Logger

// The client's working surface after sign-in: the toolbar with its tabs at the top, the current
// tab's view below it, the guards and the warnings before signing out or closing with work in
// progress. The main window loads it once and keeps it across sign-outs; `logout` switches it
// between the signed-in and the signed-out state.
Item {
    id: kesl2MainPanel
    objectName: "kesl2MainPanel"

    // true while signed out; the main window sets it to false after sign-in
    property bool logout: true
    // shown and usable; the main window asks it before closing
    readonly property bool componentReady: d.ready
    readonly property bool enableUIF: typeof uifEnv !== "undefined"
    property var mainWindow: typeof keslWin !== "undefined" ? keslWin : null

    // Shared models, fetched once from the plug-ins; the views and the device queries read them.
    property var mdLocation: null
    property var mdCamInfoModel: null
    property var mdStdTopologyModel: null
    property var mdFailoverTopologyModel: null
    property var mdLogicalTree: null
    property var mdExternalDevice: null
    property var mdCameraDiDo: null
    property var mdStationDiDo: null
    property var mdPosInfo: null
    property var mdBookmarkLists: null
    property var mdAreaModel: null

    readonly property var fullScreenViewModel: FullScreenViewModel
    readonly property var userPermission: UserPermission
    readonly property var cacheHelperMap: CacheHelperMap

    readonly property alias toolbar: mainPnlToolbar
    readonly property alias contentArea: newVisualArea
    readonly property alias warningMessageBox: mainPanelWarningMessageBox
    readonly property alias autoSetup: autoSetup
    readonly property alias databasePathSetting: databasePathSetting
    readonly property alias audioPanelLoader: audioLoader
    readonly property alias gpsHandler: gpsHandler
    readonly property var currentContent: d.current
    readonly property bool isFullScreenView: FullScreenViewModel.isFullScreen
    readonly property alias systemWarningCheck: systemWarningCheck
    readonly property alias serverDatabasePathChecker: serverDatabasePathChecker
    readonly property alias alarmNotifyLoader: alarmNotifyLoader

    signal logoutManually()
    // The panel is about to end the link itself (signing out): the sign-in page takes its end as no loss.
    signal linkEnding()

    visible: false

    function getWorkingTabViewString() {
        return mainPnlToolbar.getWorkingTabViewString()
    }

    function showWinClosingWarningMsgBox(workingProgress) {
        d.showWarning(qsTr("Close"), qsTr("Do you want to close the system?\nThe following tasks will be aborted:")
                      + d.taskLines(workingProgress), function () {
            mainPnlToolbar.clearAllTabViewsTask()
            mainPanelWarningMessageBox.visible = false
            if (kesl2MainPanel.mainWindow)
                kesl2MainPanel.mainWindow.close()
        })
    }

    function autoLogout(auto) {
        if (auto) {
            mainPnlToolbar.clearAllTabViewsTask()
            mainPnlToolbar.removeAllTabs(d.stopMessenger)
            return
        }
        // The sign-in page forgets the auto sign-in and the password before anything is asked.
        logoutManually()
        var working = getWorkingTabViewString()
        if (working.length > 0) {
            d.showWarning(qsTr("Abort and log out"), qsTr("Do you want to log out?\nThe following tasks will be aborted:")
                          + d.taskLines(working), function () {
                mainPnlToolbar.clearAllTabViewsTask()
                mainPanelWarningMessageBox.visible = false
                kesl2MainPanel.autoLogout(true)
            })
            return
        }
        mainPnlToolbar.removeAllTabs(d.stopMessenger)
    }

    // ---- content placement -------------------------------------------------------------------

    function showContentInMain(content) {
        if (!content)
            return
        if (d.current && d.current !== content) {
            d.current.visible = false
            d.current.z = 0
        }
        d.current = content
        content.parent = newVisualArea
        content.anchors.fill = newVisualArea
        content.z = 1
        content.screenIndex = -1
        content.hostWindow = mainWindow
        content.visible = true
        // Signing out removes the tabs one by one and each removal shows the next tab: the sign-in
        // page has the keyboard by then and keeps it.
        if (!kesl2MainPanel.logout)
            content.forceActiveFocus()
    }

    function showContentOnScreen(content, screenIdx) {
        if (!content)
            return
        ScreenWindowControl.mainPanel = kesl2MainPanel
        ScreenWindowControl.createTabScreenWindow(screenIdx)
        var w = ScreenWindowControl.screenWindows[screenIdx]
        if (!w) {
            Logger.error("No screen window for screen " + screenIdx, "Main panel")
            return
        }
        content.parent = w.contentArea
        content.anchors.fill = w.contentArea
        content.screenIndex = screenIdx
        content.hostWindow = w
        content.visible = true
        if (!kesl2MainPanel.logout)
            content.forceActiveFocus()
        w.show()
        if (d.current === content)
            d.current = null
    }

    function hideScreenWindow(screenIdx) {
        var w = ScreenWindowControl.screenWindows[screenIdx]
        if (w)
            w.hide()
    }

    // ---- full-screen view ----------------------------------------------------------------------

    function setFullScreenView(on) { FullScreenViewModel.setFullScreen(on) }

    QtObject {
        id: d
        property bool ready: false
        property var current: null
        property int savedVisibility: Window.Windowed
        property bool leavingFullScreen: false

        // A guard's document when the tree has it, else the placeholder (asking the engine for the
        // component first keeps a missing document from being reported as a load failure).
        function taskLines(tasks) {
            var s = ""
            var l = tasks || []
            for (var i = 0; i < l.length; ++i)
                s += "\n - " + l[i]
            return s
        }
        function showWarning(actionText, text, action) {
            var box = mainPanelWarningMessageBox
            box._xOverride = null
            box._yOverride = null
            box.messageTxtInfo.text = text
            box.actionBtnInfo.text = actionText
            box.delayAction = action
            // Cancel only closes the box; clear what an earlier warning left behind.
            box.delayActionForCancel = function () {}
            box.open()
        }
        function stopMessenger() {
            kesl2MainPanel.linkEnding()
            if (kesl2MainPanel.enableUIF && typeof framework !== "undefined" && framework !== null)
                framework.stopMessenger()
        }

        function fetchModels() {
            var topo = typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
            if (topo) {
                kesl2MainPanel.mdLocation = topo.getLocationModel()
                kesl2MainPanel.mdCamInfoModel = topo.getCameraModel()
                kesl2MainPanel.mdStdTopologyModel = topo.getStandardTopologyModel()
                kesl2MainPanel.mdFailoverTopologyModel = topo.getFailoverTopologyModel(kesl2MainPanel)
                kesl2MainPanel.mdLogicalTree = topo.getLogicalTreeModel()
                kesl2MainPanel.mdExternalDevice = topo.getExternalDeviceModel()
                kesl2MainPanel.mdCameraDiDo = topo.getCameraDiDoModel()
                kesl2MainPanel.mdStationDiDo = topo.getStationDiDoModel()
            } else {
                kesl2MainPanel.mdLocation = emptyLocations
            }
            var pos = typeof POSManagerPlugin !== "undefined" && POSManagerPlugin !== null
                      ? POSManagerPlugin.getPOSMachineModel() : null
            kesl2MainPanel.mdPosInfo = pos && typeof pos.GetFilterModel === "function" ? pos.GetFilterModel() : null
            if (typeof BookmarkPlugin !== "undefined" && BookmarkPlugin !== null)
                kesl2MainPanel.mdBookmarkLists = BookmarkPlugin.getBookmarkModelForRecent()
            if (typeof PeopleCountingPlugin !== "undefined" && PeopleCountingPlugin !== null)
                kesl2MainPanel.mdAreaModel = PeopleCountingPlugin.getAreaModel()
        }

        // No station and no camera under the root station of the standard topology.
        function isFreshServer() {
            var m = kesl2MainPanel.mdStdTopologyModel
            if (!m || typeof m.FindItemValue !== "function")
                return false
            if (m.count === 0)
                return true
            var children = m.FindItemValue(0, "childModelRole")
            if (!children || typeof children.FindItemValue !== "function")
                return true
            for (var i = 0; i < children.count; ++i) {
                var rec = children.FindItemValue(i, "dataRole")
                var t = rec && typeof rec === "object" ? rec.nodeTypeRole : children.FindItemValue(i, "nodeTypeRole")
                if (t === 0 || t === 1) // camera, station
                    return false
            }
            return true
        }
        function needsAutoSetup() {
            var server = typeof ServerInfoPlugin !== "undefined" ? ServerInfoPlugin : null
            return isFreshServer() && UserPermission.hasDeviceSettings && UserPermission.hasRecordingOptionsSettings
                    && !!server && server.serverVersion !== ServerVersion.redundant
                    && !!Preferences.settings.feature && !!Preferences.settings.feature.autoSetup
                    && Preferences.settings.feature.autoSetup.enabled === true
        }

        // The settings bundle is outside the program: without it the first tabs are the default ones.
        function startupSetting() {
            try {
                var o = Qt.createQmlObject('import QtQml 2.15; import "qrc:/QMLPlugins/Senvarro/QML" as S; '
                                           + 'QtObject { function get(h) { return S.StartupSetting.getSetting(h) } }',
                                           kesl2MainPanel, "StartupSettingBridge")
                var s = o.get(String(framework.host))
                o.destroy()
                return s
            } catch (e) {
                Logger.info("Start-up setting unavailable: " + e, "Main panel")
                return null
            }
        }

        function signIn() {
            mainPnlToolbar.reloadToolbar()
            var fw = typeof framework !== "undefined" ? framework : null
            if (fw && fw.loginByKeyscan) {
                mainPnlToolbar.loginByKeyscan()
            } else if (fw && fw.isStandalone) {
                mainPnlToolbar.startupWithLive()
                if (typeof TopologyMgtPlugin !== "undefined" && TopologyMgtPlugin !== null)
                    TopologyMgtPlugin.addLogicalTreeDefaultRootNode()
                if (typeof StandalonePlayerPlugin !== "undefined" && StandalonePlayerPlugin !== null)
                    StandalonePlayerPlugin.setStandaloneIniPath(fw.standaloneIniPath)
            } else if (needsAutoSetup()) {
                mainPnlToolbar.startupWith(null)
                if (!ServerInfoPlugin.databasePath)
                    databasePathSetting.open()
                autoSetup.open()
            } else {
                mainPnlToolbar.startupWith(fw ? startupSetting() : null)
            }
            kesl2MainPanel.visible = true
            ready = true
            var wins = ScreenWindowControl.screenWindows
            for (var i = 0; i < wins.length; ++i)
                if (wins[i] && wins[i].visible)
                    wins[i].hideBlockingEffect()
            gpsHandler.active = true
            gpsHandler.update()
        }

        function signOut() {
            mainPnlToolbar.clearAllTabViewsTask()
            mainPnlToolbar.removeAllTabs(null)
            FullScreenViewModel.setFullScreen(false)
            audioLoader.active = false
            gpsHandler.active = false
            kesl2MainPanel.visible = false
            ready = false
            var wins = ScreenWindowControl.screenWindows
            for (var i = 0; i < wins.length; ++i)
                if (wins[i] && wins[i].visible)
                    wins[i].showBlockingEffect()
        }

        function enterFullScreen() {
            var w = kesl2MainPanel.mainWindow
            if (!w)
                return
            savedVisibility = w.visibility
            w.showFullScreen()
        }
        function leaveFullScreen() {
            var w = kesl2MainPanel.mainWindow
            if (!w)
                return
            if (w.visibility === Window.FullScreen) {
                if (savedVisibility === Window.Maximized)
                    w.showMaximized()
                else
                    w.showNormal()
            }
            w.requestActivate()
        }
    }

    onLogoutChanged: {
        if (logout)
            d.signOut()
        else
            d.signIn()
    }

    ListModel { id: emptyLocations }

    LocalMountGPSHandler { id: gpsHandler }

    Item {
        id: newVisualArea
        objectName: "newVisualArea"
        y: mainPnlToolbar.visible ? mainPnlToolbar.y + mainPnlToolbar.height : 0
        width: parent.width
        height: parent.height - y
    }

    Toolbar {
        id: mainPnlToolbar
        objectName: "mainPnlToolbar"
        width: parent.width
        contentArea: newVisualArea
        mainWindow: kesl2MainPanel.mainWindow
        onContentShowedInMain: kesl2MainPanel.showContentInMain(content)
        onContentShowed: kesl2MainPanel.showContentOnScreen(content, screenIdx)
        onEmptyScreenWinClosed: kesl2MainPanel.hideScreenWindow(screenIdx)
        onLogout: kesl2MainPanel.autoLogout(false)
        onOpenAudioControlPanel: {
            audioLoader.active = true
            if (audioLoader.item)
                audioLoader.item.open(camNodeId, screenIndex, kesl2MainPanel)
        }
        onTalkToCamera: if (audioLoader.item) audioLoader.item.switchToCamera(camNodeId, isLive)
        onFocusCellPlayTypeChanged: {
            if (!audioLoader.item)
                return
            if (playType === KvViewCellPlayType.live)
                audioLoader.item.enablePanel(camNodeId)
            else
                audioLoader.item.disablePanel(camNodeId)
        }
    }

    AutoSetup {
        id: autoSetup
        objectName: "autoSetup"
        anchors.fill: parent
        z: 5
        function askToClose(nearCorner) {
            var box = mainPanelWarningMessageBox
            var w = kesl2MainPanel.mainWindow
            d.showWarning(qsTr("Close"), qsTr("Auto setup is still in progress.\nDo you want to close auto setup?"),
                          function () {
                              autoSetup.close()
                              box.visible = false
                          })
            // 50 pixels from the window's top and right edges
            if (nearCorner && w) {
                box.setMsgBoxXPosition(w.x + w.width - box.width - 50)
                box.setMsgBoxYPosition(w.y + 50)
            }
        }
        onCancelWhenIncompleted: askToClose(false)
        onAutoSetupClosed: askToClose(true)
        onPreloadCamera: if (d.current && typeof d.current.preload === "function") d.current.preload()
    }

    DatabasePathSetting {
        id: databasePathSetting
        objectName: "databasePathSetting"
        anchors.fill: parent
        z: 6
        onFinish: close()
        onCancel: d.showWarning(qsTr("Close"), qsTr("Close application?") + "\n"
                                  + qsTr("Setup a database path is required at the first time before starting"),
                                  function () {
                                      mainPanelWarningMessageBox.visible = false
                                      if (kesl2MainPanel.mainWindow)
                                          kesl2MainPanel.mainWindow.close()
                                  })
    }

    // The guards and the alarm card listen only while someone is signed in.
    AlarmNotifyLoader {
        id: alarmNotifyLoader
        objectName: "alarmNotifyLoader"
        y: mainPnlToolbar.y + mainPnlToolbar.height + 10
        z: 7
        backgroundPanelWidth: kesl2MainPanel.width
        enabled: !kesl2MainPanel.logout
        onAlarmNotifyPlayback: mainPnlToolbar.handleAlarmNotifyPlayback(nodeID, timestamp)
    }

    MessageBox {
        id: mainPanelWarningMessageBox
        objectName: "mainPanelWarningMessageBox"
        warning: true
        hostWindow: kesl2MainPanel.mainWindow
    }

    SystemWarningCheck {
        id: systemWarningCheck
        objectName: "systemWarningCheck"
        enabled: !kesl2MainPanel.logout
        onSystemLogout: kesl2MainPanel.autoLogout(true)
    }

    Loader {
        id: audioLoader
        objectName: "audioPanelLoader"
        active: false
        source: "./Common/TwoWayAudio/TwoWayAudioPanel.qml"
        onLoaded: item.objectName = "audioCtrlPanelWin"
    }
    Connections {
        target: audioLoader.item
        ignoreUnknownSignals: true
        function onClosed() { audioLoader.active = false }
    }

    ServerDatabasePathChecker {
        id: serverDatabasePathChecker
        objectName: "serverDatabasePathChecker"
        enabled: !kesl2MainPanel.logout
        onCloseApplication: kesl2MainPanel.autoLogout(true)
    }

    // ---- keys and the window ------------------------------------------------------------------

    Connections {
        target: FullScreenViewModel
        function onFullScreen() { d.enterFullScreen() }
        function onExitFullScreen() { d.leaveFullScreen() }
    }
    Connections {
        target: kesl2MainPanel.mainWindow
        ignoreUnknownSignals: true
        // The window left full screen by other means: the view follows.
        function onVisibilityChanged(visibility) {
            var w = kesl2MainPanel.mainWindow
            if (FullScreenViewModel.isFullScreen && w.visibility !== Window.FullScreen && w.visibility !== Window.Hidden)
                FullScreenViewModel.setFullScreen(false)
        }
    }

    Shortcut {
        objectName: "fullScreenShortcut"
        sequence: "Ctrl+Shift+F"
        context: Qt.WindowShortcut
        enabled: d.ready
        onActivated: FullScreenViewModel.toggleFullScreen()
    }
    Shortcut {
        objectName: "escapeFullScreenShortcut"
        sequence: "Escape"
        context: Qt.WindowShortcut
        enabled: FullScreenViewModel.isFullScreen && FullScreenViewModel.enableEscapeShortcut
        onActivated: FullScreenViewModel.setFullScreen(false)
    }
    Shortcut {
        objectName: "userManualShortcut"
        sequence: "F1"
        context: Qt.WindowShortcut
        enabled: d.ready
        onActivated: OpenHelpDocument.open()
    }

    Component.onCompleted: {
        d.fetchModels()
        ScreenWindowControl.mainPanel = kesl2MainPanel
    }
}
