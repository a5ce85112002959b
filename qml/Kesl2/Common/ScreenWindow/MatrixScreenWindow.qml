import QtQuick 2.15
import QtQuick.Window 2.15
import ".."
import "../../MainTab"
import "../../MatrixClient"

// The window of one video-wall screen: the screen's view, a 40-pixel toolbar hidden above the top
// edge that a 5-pixel strip slides in, and a cover while the client is signed out.
Window {
    id: win

    property int screenIdx: -1
    property var mainPanel: null
    readonly property alias contentArea: area
    readonly property alias toolbar: bar
    readonly property bool blockingShown: cover.visible
    readonly property bool toolbarShown: bar.y === 0 && !slide.running
    property var settingWindow: null

    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowSystemMenuHint
           | Qt.WindowMinimizeButtonHint | Qt.WindowMaximizeButtonHint
    color: "#121314"

    function showBlockingEffect() { cover.visible = true }
    function hideBlockingEffect() { cover.visible = false }

    function slideIn() {
        slide.stop()
        slide.to = 0
        slide.start()
        bar.forceActiveFocus()
    }
    function slideOut() {
        if (bar.y === -bar.height && !slide.running)
            return
        slide.stop()
        slide.to = -bar.height
        slide.start()
    }
    function openSettingWindow() {
        if (settingWindow)
            return settingWindow
        settingWindow = ScreenWindowControl.createMatrixSettingWindow(win)
        if (settingWindow) {
            settingWindow.closing.connect(function () { win.settingWindow = null })
            settingWindow.show()
        }
        return settingWindow
    }

    onVisibleChanged: if (visible) bar.reloadFeatures()

    Item {
        id: area
        objectName: "screenWindowContent"
        anchors.fill: parent
        enabled: !cover.visible
    }

    MouseArea {
        id: strip
        objectName: "matrixToolbarStrip"
        width: parent.width
        height: 5
        z: 10
        hoverEnabled: true
        onEntered: win.slideIn()
    }

    MatrixClientToolbar {
        id: bar
        width: parent.width
        y: -height
        z: 20
        hostWindow: win
        mainPanel: win.mainPanel
        screenIdx: win.screenIdx
        showLayoutControl: {
            var l = win.mainPanel && win.mainPanel.matrixLogic ? win.mainPanel.matrixLogic.screenCurrentContents : []
            var v = l[win.screenIdx]
            return !!v && v.tabType === MainTabType.alarm
        }
        onActiveFocusChanged: if (!activeFocus) win.slideOut()
        // While it slides in under a still pointer its hover area can report a leave; only a
        // leave after it arrived counts.
        onPointerLeft: if (!menuOpened && !(slide.running && slide.to === 0)) win.slideOut()
        onSettingRequested: win.openSettingWindow()
    }
    NumberAnimation {
        id: slide
        target: bar
        property: "y"
        duration: 200
        easing.type: Easing.Linear
    }

    BlockingCover {
        id: cover
    }
}
