import QtQuick 2.15
import "../../Loading"

// The snapshot button of a cell's row and the feedback of its result: a click asks the cell for a
// snapshot (buttonClicked) and runs the loading bar; showThumbnail(source) plays the flash and the
// thumbnail of the saved file in panelParent, showWarningMsg() the failure tip.
//   ViewCellSnapshotCover { panelParent: cellMouseArea; buttonEnabled: true; onButtonClicked: ... }
Item {
    id: root

    property bool buttonOnTheLeftSideControlList: false
    property bool buttonEnabled: false
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property Item panelParent: root
    readonly property alias panel: panel
    // The pointer is on the button: the cell's button row stays shown while it is.
    readonly property bool hovered: button.hovered

    signal buttonClicked()

    function showThumbnail(source) {
        core.refreshPositions()
        panel.showThumbnail(source)
        loading.visible = false
    }
    function hideThumbnail() { panel.hideThumbnail() }
    function showWarningMsg() {
        core.refreshPositions()
        panel.showWarningMsg()
        loading.visible = false
    }
    function hideWarningMsg() { panel.hideWarningMsg() }

    QtObject {
        id: core
        function refreshPositions() {
            var host = root.panelParent
            if (!host)
                return
            var p = button.mapToItem(host, 0, 0)
            panel.effectEndRegion = Qt.rect(p.x, p.y, button.width, button.height)
            var b = button.mapToItem(host, button.width / 2, button.height)
            panel.panelPoint = Qt.point(b.x, b.y)
        }
    }
    Connections {
        target: root.panelParent
        ignoreUnknownSignals: true
        function onWidthChanged() { core.refreshPositions() }
        function onHeightChanged() { core.refreshPositions() }
    }

    SnapshotButton {
        id: button
        anchors.fill: parent
        enabled: root.buttonEnabled
        buttonOnTheLeftSideControlList: root.buttonOnTheLeftSideControlList
        onClicked: {
            loading.visible = true
            root.buttonClicked()
        }
    }
    LoadingBar {
        id: loading
        objectName: "snapshotLoadingBar"
        visible: false
        height: 2
        anchors.bottom: parent.bottom
        x: root.buttonOnTheLeftSideControlList ? button.radius / 2 : 0
        width: parent.width - x
    }
    SnapshotPanel {
        id: panel
        objectName: "snapshotPanel"
        hostPanel: root.panelParent
        hostWindow: root.hostWindow
    }
}
