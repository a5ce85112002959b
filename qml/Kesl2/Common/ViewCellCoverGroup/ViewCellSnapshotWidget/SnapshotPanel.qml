import QtQuick 2.15
import "../../Tooltip"

// The feedback of a saved snapshot, drawn in hostPanel (the cell): the flash shrinking into the
// button (effectEndRegion), then the thumbnail under the button's bottom middle (panelPoint), kept
// inside hostPanel; or the warning tip when the save failed.
Item {
    id: root

    property Item hostPanel: root
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    property rect effectEndRegion: Qt.rect(0, 0, 70, 40)
    property point panelPoint: Qt.point(0, 0)
    readonly property alias thumbnail: thumbnail
    readonly property alias flash: flash
    readonly property alias warningTip: warning

    width: 100
    height: 62

    function showThumbnail(source) {
        hideWarningMsg()
        reset()
        thumbnail.snapshotSource = source
        flash.startRect = Qt.rect(0, 0, root.hostPanel ? root.hostPanel.width : 0, root.hostPanel ? root.hostPanel.height : 0)
        flash.endRect = root.effectEndRegion
        flash.start()
    }
    function hideThumbnail() { reset() }
    function showWarningMsg() {
        reset()
        warning.show()
        warning.forceActiveFocus()
    }
    function hideWarningMsg() {
        warning.hide()
        warning.focus = false
    }
    function reset() {
        thumbnail.reset()
        flash.stop()
    }

    // The flash, thumbnail and tip live in hostPanel: when the cell is torn down they may be gone
    // before this panel hears that it is hidden, and then there is nothing left to reset.
    onVisibleChanged: if (!visible && thumbnail && flash && warning) { reset(); hideWarningMsg() }
    onPanelPointChanged: thumbnail.disableDropdownEffect()

    SnapshotCaptureAnimation {
        id: flash
        objectName: "snapshotFlash"
        parent: root.hostPanel
        z: 50
        onDone: thumbnail.display()
    }
    SnapshotCaptureThumbnail {
        id: thumbnail
        parent: root.hostPanel
        z: 50
        visible: root.visible
        hostWindow: root.hostWindow
        readonly property real hostWidth: root.hostPanel ? root.hostPanel.width : 0
        readonly property real hostHeight: root.hostPanel ? root.hostPanel.height : 0
        x: Math.min(root.panelPoint.x - Math.floor(width / 2), hostWidth - width)
        showupPosition: Math.min(root.panelPoint.y, hostHeight - height)
        onDisappear: root.reset()
    }
    WarningTip {
        id: warning
        objectName: "snapshotWarningTip"
        parent: root.hostPanel
        z: 50
        enableAutoDisappear: false
        text: qsTr("Failed to read/write files")
        arrowDirection: direct.down
        arrowX: root.panelPoint.x
        arrowY: root.panelPoint.y + 10
    }
}
