import QtQuick 2.15
import "../../../Common"
import "../../../VideoPanel"

// What the tab does for the joystick (only while one of its cells is selected) and for the shared
// full-screen switch.
QtObject {
    id: logic

    property var view: null
    property var joystick: typeof JoystickPlugin !== "undefined" ? JoystickPlugin : null
    property var topology: typeof TopologyMgtPlugin !== "undefined" ? TopologyMgtPlugin : null
    readonly property bool active: !!view && view.visible && !!view.videoPanel && view.videoPanel.hasSelectionViewCell

    // The view id at row `index` of the view model, or "" when there is none.
    function viewIdAt(index) {
        var m = view ? view.viewModel : null
        if (!m || typeof m.rowCount !== "function" || index < 0 || index >= m.rowCount())
            return ""
        var id = m.data(m.index(index, 0), 257)
        return id === undefined || id === null ? "" : String(id)
    }
    // The camera of the logical tree whose joystick key is `key`, or "" (its folders searched too).
    function cameraWithKey(key) {
        var walk = function (m) {
            if (!m || typeof m.FindItemValue !== "function")
                return ""
            var n = m.count !== undefined ? m.count : m.rowCount()
            for (var r = 0; r < n; ++r) {
                var cam = m.FindItemValue(r, "cameraNodeIDRole")
                if (Number(m.FindItemValue(r, "joystickKeyRole")) === key && cam !== undefined && cam !== null
                        && String(cam) !== "")
                    return String(cam)
                var found = walk(m.FindItemValue(r, "childModelRole"))
                if (found !== "")
                    return found
            }
            return ""
        }
        return walk(topology ? topology.getLogicalTreeModel() : null)
    }
    function switchToView(index) {
        var id = viewIdAt(Number(index))
        if (id === "" || !view.switchViewTo(id))
            view.videoPanel.viewNotFound()
    }
    function switchToCamera(index) {
        var cam = cameraWithKey(Number(index) + 1)
        if (cam === "") {
            view.videoPanel.cameraNotFound()
            return
        }
        view.handlePlaySingleView(undefined, [cam])
    }
    function run(action) {
        if (active)
            view.mediator.runPlaybackAction(action)
    }

    readonly property list<QtObject> handlers: [
        Connections {
            target: logic.joystick
            ignoreUnknownSignals: true
            function onPlayButtonClicked() { logic.run("play") }
            function onPauseButtonClicked() { logic.run("pause") }
            function onRewindButtonClicked() { logic.run("rewind") }
            function onSpeedUpButtonClicked() { logic.run("speedUp") }
            function onSpeedDownButtonClicked() { logic.run("speedDown") }
            function onDigitalButtonEscClicked() { if (logic.active) logic.view.videoPanel.showNormalView() }
            function onSwitchToView(index) { if (logic.active) logic.switchToView(index) }
            function onSwitchToCamera(index) { if (logic.active) logic.switchToCamera(index) }
        },
        Connections {
            target: FullScreenViewModel
            function onFullScreen() {
                var v = logic.view
                if (!v || !v.visible)
                    return
                v.closeRotationPanel()
                v.videoPanel.showNormalView()
                v.enterFullScreen()
            }
            function onExitFullScreen() {
                var v = logic.view
                if (!v || !v.visible)
                    return
                v.leaveFullScreen()
                v.videoPanel.showNormalView()
            }
        }
    ]
}
