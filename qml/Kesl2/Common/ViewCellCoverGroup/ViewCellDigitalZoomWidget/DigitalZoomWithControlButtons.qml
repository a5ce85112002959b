import QtQuick 2.15

// The digital zoom with its buttons at the cell's right, between the top margin and the overview.
DigitalZoom {
    id: root

    property bool showButtons: false
    property real topBtnMargin: 40
    property var hostWindow: null
    readonly property alias buttonsSize: size

    ControlButtonsSize {
        id: size
        cellHeight: root.height
        overviewHeight: root.globalViewHeight
        topMargin: root.topBtnMargin
    }

    Loader {
        anchors.right: parent.right
        y: root.topBtnMargin + size.offset / 2
        active: root.buttonsWanted
        sourceComponent: ControlButtons {
            objectName: "dzControlButtons"
            buttonSize: size.buttonSize
            hostWindow: root.hostWindow
            visible: root.turnOn && root.showButtons && size.shown
            onZoomIn: root.zoomIn()
            onZoomOut: root.zoomOut()
            onFitCell: root.setScale(100)
        }
    }
}
