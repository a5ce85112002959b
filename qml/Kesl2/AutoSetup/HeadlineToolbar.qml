import QtQuick 2.15
import QtQuick.Window 2.15
import "../Common/WindowController"
import "../Common/WindowDragControl"

// The wizard's title bar behaviour: dragging moves the main window by whole pixels (a maximised
// window returns to its normal size first), a double click maximises, and the window buttons.
// Every use is reported as toolbarManipulated.
Item {
    id: bar

    property var mainWindow: bar.Window.window
    readonly property alias windowController: controller

    signal toolbarManipulated()
    signal closeClicked()

    function moveBy(dx, dy) {
        var w = mainWindow
        if (!w)
            return
        if (w.visibility === Window.Maximized || w.visibility === Window.FullScreen)
            w.showNormal()
        w.x += Math.floor(dx)
        w.y += Math.floor(dy)
    }

    WindowDragControls {
        objectName: "headlineDragArea"
        anchors.fill: parent
        onPressed: bar.toolbarManipulated()
        onMoveX: { bar.moveBy(diff, 0); bar.toolbarManipulated() }
        onMoveY: { bar.moveBy(0, diff); bar.toolbarManipulated() }
        onDoubleClicked: {
            if (bar.mainWindow)
                bar.mainWindow.showMaximized()
            bar.toolbarManipulated()
        }
    }
    WindowController {
        id: controller
        objectName: "headlineWindowController"
        anchors.fill: parent
        closeTipName: "autoSetuptCloseBtnTip"
        fullScreenTipName: "autoSetupFullscreenBtnTip"
        maximizeTipName: "autoSetupFullscreenBtnTip"
        minimizeTipName: "autoSetupMinimizeBtnTip"
        onButtonClicked: bar.toolbarManipulated()
        onClickCloseButton: bar.closeClicked()
    }
}
