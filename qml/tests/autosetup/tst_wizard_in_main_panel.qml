import QtQuick 2.15
import QtQuick.Window 2.15
import QtTest 1.2
import "qrc:/Kesl2/AutoSetup"
import "qrc:/Kesl2/AutoSetup/RecordingOptions"
import "qrc:/Kesl2/Common/RecordingManagement"
import "WizardFixtures.js" as Fx
import "../main_panel/MainPanelFixture.js" as MP

// The whole wizard as the main panel opens it on a fresh server, against fakes that answer like a
// server: the database path, three found cameras, the recording options left to their countdown,
// the construction, and the main panel's view told to preload the new cameras.
TestCase {
    id: tc
    name: "WizardInMainPanel"
    width: 1280
    height: 860
    visible: true
    when: windowShown

    property var panel: null

    Component {
        id: windowComponent
        Window { width: 1200; height: 820; visible: true }
    }
    Component { id: spyComponent; SignalSpy {} }

    // the found cameras' passwords (WizardFixtures)
    readonly property var secrets: ["cam-secret-"]

    function init() {
        ["TopologyMgtPlugin", "ServerInfoPlugin", "DeviceSearchPlugin", "RecordingManagementPlugin",
         "DeviceManagerPlugin", "RecordingScheduleSettingPlugin", "ScheduleTemplatePlugin", "ScreenInfoPlugin"]
            .forEach(function (f) { benchControl.resetFake(f) })
        UserManagementPlugin.permissionList = MP.all
        framework.clearRecords()
    }
    function cleanup() {
        if (panel) {
            panel.warningMessageBox.visible = false
            panel.destroy()
        }
        panel = null
    }

    // Answers like a server: the groups list the inserted cameras, every change succeeds.
    function serve() {
        var served = { n: 0, cams: [] }
        var groups = function () {
            return { kind: "recordingGroup", items: [{ idRole: "g0", pathListRole: [], nodeIdListRole: served.cams.slice() }] }
        }
        var groupModel = modelFixture.build(groups())
        RecordingManagementPlugin.returns = {
            getVolumeModel: modelFixture.build({ kind: "volume", items: [
                { rootPathRole: "C:/", sizeRole: 1e8, availableSizeRole: 6e7, isSystemRole: true, isNASRole: false, isRecoverRole: false },
                { rootPathRole: "D:/", sizeRole: 5e8, availableSizeRole: 5e7, isSystemRole: false, isNASRole: false, isRecoverRole: false }] }),
            getRecordingGroupModel: groupModel,
            getRecordingGroup: function () {
                var id = "r" + (++served.n)
                modelFixture.refill(groupModel, groups())
                RecordingManagementPlugin.emitLater("getRecordingGroupResponded", id)
                return id
            },
            addPathToRecordingGroup: function () {
                RecordingManagementPlugin.emitLater("addPathToRecordingGroupResponded", true)
                return true
            }
        }
        DeviceManagerPlugin.returns = {
            insertCamera: function (name, ip, user, pw, mac, port, channel) {
                served.cams.push("C_" + ip + "_" + channel)
                DeviceManagerPlugin.emitLater("insertCameraResp", "0", "", ip, port, channel)
                return true
            }
        }
        RecordingScheduleSettingPlugin.returns = {
            setDefaultContinuousRecording: function () {
                RecordingScheduleSettingPlugin.emitLater("setDefaultContinuousRecordingResp", true)
                return true
            }
        }
        var found = modelFixture.build(Fx.description([Fx.cam(1, "10.0.0.11", 1), Fx.cam(2, "10.0.0.12", 1, 1),
                                                       Fx.cam(3, "10.0.0.13", 1)]))
        DeviceSearchPlugin.returns = { getCameraModel: found, getCameraSortFilterModel: modelFixture.cameraSortFilterModel(found) }
        TopologyMgtPlugin.returns = { getStandardTopologyModel: modelFixture.build({ kind: "topology", items: [
            { idRole: "R", dataRole: { idRole: "R", nodeTypeRole: 1 }, children: { kind: "topology", items: [] } }] }) }
        ServerInfoPlugin.databasePath = ""
        ServerInfoPlugin.serverVersion = 2
        return served
    }

    function test_whole_wizard_from_sign_in_to_preload() {
        var served = serve()
        ScreenInfoPlugin.screenInfo = [{ x: 0, y: 0, width: 1920, height: 1080 }]
        var win = createTemporaryObject(windowComponent, tc)
        var c = Qt.createComponent("qrc:///Kesl2/MainPanel.qml")
        compare(c.status, Component.Ready, c.errorString())
        panel = c.createObject(win.contentItem, { width: 1200, height: 820, mainWindow: win })
        panel.toolbar.tabView.removeDuration = 0
        panel.logout = false
        tryVerify(function () { return panel.toolbar.featuresMined }, 5000)
        // a fresh server: the database path first
        var db = panel.databasePathSetting, setup = panel.autoSetup
        verify(db.visible && setup.visible)
        benchControl.waitForFrame(db.item)
        mouseClick(findChild(db.item, "databaseVolume1"))
        mouseClick(findChild(db.item, "btnDatabaseNext"))
        compare(ServerInfoPlugin.callsOf("updateDatabasePath")[0].args, ["D:/Database"])
        ServerInfoPlugin.emitNow("updateDatabasePathResponsed", true, 0)
        verify(!db.visible)
        // the three found cameras chosen, Next
        var wizard = setup.item
        DeviceSearchPlugin.emitNow("searchDevicesResp", true)
        tryVerify(function () { return wizard.addDeviceLoader.status === Loader.Ready })
        var page = wizard.addDeviceLoader.item
        benchControl.waitForFrame(page)
        page.selectAllDevices()
        compare(page.selectedDeviceIds.length, 3)
        page.nextStep()
        compare(wizard.wizardStep, AutoSetupPageType.recordingOptions)
        var options = wizard.recordingOptionsLoader.item
        // untouched, the countdown presses Ready to use
        var order = []
        wizard.preloadCamera.connect(function () { order.push("preloadCamera") })
        wizard.autoSetupFinished.connect(function () { order.push("autoSetupFinished") })
        // a live view behind the wizard (the start opens the launcher, which has nothing to preload)
        // the site's device tree beside it, whose first cameras the preload plays
        benchControl.loadTopology("topology")
        var view = panel.toolbar.getTabView(panel.toolbar.appendTabView(MP.T.live))
        compare(panel.currentContent, view)
        verify(view.videoPanel.isLayoutCellAllEmpty())
        var ready = findChild(options, "btnReadyToUse")
        verify(/^Ready to use \((30|29|28)s\)$/.test(ready.text), ready.text)
        ready.countdownInterval = 5
        tryVerify(function () { return order.length === 2 }, 10000)
        compare(order, ["preloadCamera", "autoSetupFinished"])
        compare(served.cams, ["C_10.0.0.11_1", "C_10.0.0.12_1", "C_10.0.0.13_1"])
        compare(RecordingManagementPlugin.callsOf("addPathToRecordingGroup").map(function (c) { return c.args }),
                [["g0", "D:\\\\Recordings", RecordingPathType.local]])
        compare(RecordingScheduleSettingPlugin.callsOf("setDefaultContinuousRecording").length, 1)
        // the wizard is gone, the panel's view preloads the cameras
        verify(!setup.isOpened && !setup.visible)
        compare(view.videoPanel.isLayoutCellAllEmpty(), false)
        // no log line and no console line holds a password
        secrets.forEach(function (s) {
            verify(!framework.logs.some(function (l) { return String(l.text).indexOf(s) >= 0 }), s)
            verify(!benchControl.consoleMessages().some(function (l) { return String(l).indexOf(s) >= 0 }), s)
        })
    }
}
