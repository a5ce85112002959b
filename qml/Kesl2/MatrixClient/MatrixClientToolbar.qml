import QtQuick 2.15
import "../MainTab"
import "../MainTab/TabContent/AlarmView"
import "../MainTab/TabContent/LivePlaybackView"
import "../Common"

// The sliding toolbar of a video-wall screen: the layout button while the screen shows an alarm
// view, the function buttons the video-wall client's features offer, and the window buttons
// without maximise.
FocusScope {
    id: bar
    objectName: "matrixClientToolbar"

    property var hostWindow: null
    property var mainPanel: null
    property int screenIdx: -1
    property bool showLayoutControl: false
    property bool menuOpened: false
    readonly property alias logic: toolbarLogic
    readonly property alias layoutControl: layoutControl
    readonly property alias alarmViewModel: alarmModel
    // The layout the control starts from (the alarm view model's default).
    property int defaultCellNumber: 4
    property var defaultLayoutId: undefined

    signal layoutMerged(var layout)
    signal layoutSchemeChanged(var layout)
    signal pointerLeft()
    signal settingRequested()
    signal helpRequested()

    height: 40

    function reloadFeatures() { toolbarLogic.reloadFeatures() }
    // The features' actions call these as they call the main toolbar's: the only tab a screen
    // window opens is the settings, in a window of its own.
    function appendTabView(setting) {
        var type = setting !== null && typeof setting === "object" ? setting.type : setting
        if (type === MainTabType.setting)
            settingRequested()
    }
    function openTabView(type) { appendTabView(type) }
    function openUserManual() {
        helpRequested()
        return OpenHelpDocument.open()
    }
    function logout() {
        if (mainPanel && typeof mainPanel.autoLogout === "function")
            mainPanel.autoLogout()
    }
    function closeWindow() {
        var w = ApplicationInfo.appWindow
        if (w && typeof w.closeWithConfirm === "function")
            w.closeWithConfirm()
    }
    function chooseLayout(cellNum, layoutId) {
        var rects = []
        var n = Math.round(Math.sqrt(cellNum))
        for (var i = 0; i < n * n; ++i)
            rects.push([(i % n) / n, Math.floor(i / n) / n, 1 / n, 1 / n])
        if (mainPanel && typeof mainPanel.switchLayout === "function")
            mainPanel.switchLayout(screenIdx, cellNum, rects, layoutId)
    }
    function triggerFeature(key) {
        var f = toolbarLogic.feature(key)
        if (!f || typeof f.action !== "function")
            return false
        f.action(bar)
        return true
    }

    MatrixClientToolbarLogic { id: toolbarLogic }
    AlarmViewModel {
        id: alarmModel
        onDefaultLayoutChanged: {
            bar.defaultCellNumber = cellNumber
            bar.defaultLayoutId = layoutId
            layoutControl.setLayout(layoutId, cellNumber, cellRect)
        }
    }

    Rectangle { anchors.fill: parent; color: "#1d2023" }
    // The buttons sit inside the hover area: hover goes to the topmost hover-enabled item and its
    // ancestors only, so a button beside the area (not inside it) would take the pointer from it, and a
    // pointer that left the bar through a button would never count as leaving.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onExited: bar.pointerLeft()
        // the live and playback tab's layout button: the chooser drops below the bar
        LayoutControl {
            id: layoutControl
            objectName: "matrixLayoutControl"
            visible: bar.showLayoutControl
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            popupParent: bar.hostWindow && bar.hostWindow.contentItem ? bar.hostWindow.contentItem : null
            onLayoutChanged: {
                if (bar.mainPanel && typeof bar.mainPanel.switchLayout === "function")
                    bar.mainPanel.switchLayout(bar.screenIdx, cellNum, cellRect, layoutId)
            }
        }
        Row {
            objectName: "matrixFunctionButtons"
            anchors.right: windowButtons.left
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Repeater {
                model: toolbarLogic.features
                Rectangle {
                    objectName: "matrixFeature_" + modelData.key
                    width: Math.max(80, label.implicitWidth + 16); height: 28; radius: 2
                    color: featureArea.containsMouse ? "#3a3f44" : "#2b3033"
                    Text { id: label; anchors.centerIn: parent; color: "#ffffff"; font.pixelSize: 12; text: modelData.text }
                    MouseArea { id: featureArea; anchors.fill: parent; hoverEnabled: true; onClicked: bar.triggerFeature(modelData.key) }
                }
            }
        }
        Row {
            id: windowButtons
            objectName: "matrixWindowButtons"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                // No maximise: the window always covers its screen.
                model: ["minimize", "close"]
                Rectangle {
                    objectName: "matrixWindowButton_" + modelData
                    width: 30; height: 28
                    color: "transparent"
                    Text { anchors.centerIn: parent; color: "#ffffff"; text: modelData === "close" ? "\u2715" : "\u2013" }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: modelData === "close" ? bar.closeWindow() : (bar.hostWindow && bar.hostWindow.showMinimized())
                    }
                }
            }
        }
    }
}
