import QtQuick 2.15
import "Common"
import "Common/ScreenWindow"
import "MatrixClient"

// The main document of the video-wall client: no toolbar and no tabs; every screen shows one view
// chosen from outside through the command entry. Closing never warns about working tabs.
Item {
    id: matrixMainPanel
    objectName: "matrixMainPanel"

    property bool logout: true
    readonly property bool componentReady: core.completed
    signal logoutManually()
    // About to end the link itself (signing out): the sign-in page takes its end as no loss.
    signal linkEnding()

    // The main window's screen's view lives in here.
    readonly property alias contentArea: area
    readonly property alias matrixLogic: logic
    readonly property alias matrixClientAction: action
    readonly property alias systemWarningCheck: warning

    // The shared topology models the views read.
    readonly property var _topology: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    property var mdLocation: _topology ? _topology.getLocationModel() : null
    property var mdCamInfoModel: _topology ? _topology.getCameraModel() : null
    property var mdStdTopologyModel: _topology ? _topology.getStandardTopologyModel() : null
    property var mdLogicalTree: _topology ? _topology.getLogicalTreeModel() : null
    property var mdExternalDevice: _topology ? _topology.getExternalDeviceModel() : null
    property var mdCameraDiDo: _topology ? _topology.getCameraDiDoModel() : null
    property var mdStationDiDo: _topology ? _topology.getStationDiDoModel() : null

    function getWorkingTabViewString() { return "" }
    function showWinClosingWarningMsgBox(workingProgress) {}

    function autoLogout(auto) {
        if (!auto)
            logoutManually()
        logic.closeAllWindows()
        linkEnding()
        if (typeof framework !== "undefined" && framework)
            framework.stopMessenger()
    }
    function switchLayout(screenIndex, cellNum, cellRect, layoutId) {
        logic.switchLayout(screenIndex, cellNum, cellRect, layoutId)
    }
    function getContentTypeOfScreen(screenIdx) { return logic.getContentTypeOfScreen(screenIdx) }

    function _eachWindow(f) {
        var l = ScreenWindowControl.screenWindows
        for (var i = 0; l && i < l.length; ++i)
            if (l[i])
                f(l[i])
    }
    function _applySignIn() {
        ScreenWindowControl.mainPanel = matrixMainPanel
        if (logout) {
            logic.closeAllWindows()
            visible = false
            _eachWindow(function (w) { if (w.visible) w.showBlockingEffect() })
        } else {
            startup.loadStartup()
            visible = true
            _eachWindow(function (w) { w.hideBlockingEffect() })
            _updateLocalDBGps()
        }
    }
    // Locally mounted databases carry their own GPS records; the map needs them after each sign-in.
    function _updateLocalDBGps() {
        var p = typeof ClientSettingsPlugin !== "undefined" ? ClientSettingsPlugin : null
        if (!p || !Array.isArray(p.gpsDisplayList) || p.gpsDisplayList.length === 0)
            return
        p.addDisplayGPSes(p.gpsDisplayList)
    }

    anchors.fill: parent
    visible: !logout
    onLogoutChanged: if (core.completed) _applySignIn()

    QtObject {
        id: core
        property bool completed: false
    }

    Item {
        id: area
        objectName: "matrixMainContent"
        anchors.fill: parent
    }

    MatrixClientLogic { id: logic; mainPanel: matrixMainPanel }
    MatrixClientStartup { id: startup; logic: logic }
    MatrixAlarmNotification { id: alarms; logic: logic }
    MatrixClientAction { id: action; logic: logic }
    SystemWarningCheck {
        id: warning
        anchors.fill: parent
        onSystemLogout: matrixMainPanel.autoLogout(true)
    }

    Component.onCompleted: {
        ScreenWindowControl.mainPanel = matrixMainPanel
        core.completed = true
        if (!logout)
            _applySignIn()
    }
}
