import QtQuick 2.15
import QtQuick.Window 2.15
import ".."
import "../../Tooltip"

// A playback cell at a time without recording: "No recording" and a button to the next clip (or,
// without showNextClipBtn, to the previous one); the player alone offers neither. showWarningTip()
// points a "No more recording" tip at the next-clip button.
WidgetTextScale {
    id: root

    property bool showNextClipBtn: true
    property var hostWindow: typeof keslWin !== "undefined" ? keslWin : null
    readonly property bool standalone: typeof framework !== "undefined" && framework !== null && framework.isStandalone

    signal nextClipButtonClicked()
    signal previousClipButtonClicked()

    function showWarningTip() {
        var p = nextClipButton.mapToItem(warningTip.parent, nextClipButton.width, nextClipButton.height / 2)
        warningTip.arrowX = p.x
        warningTip.arrowY = p.y
        warningTip.forceActiveFocus()
        warningTip.show()
    }

    ViewCellBackground {
        anchors.fill: parent
    }

    Row {
        anchors.centerIn: parent
        spacing: 10

        CoverText {
            objectName: "noDataText"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("No recording")
            font.pixelSize: ViewCellTextScale.pick(root.textScaleForWidthBound, [10, 11, 12, 13, 14, 14, 14])
        }

        ClipButton {
            id: nextClipButton
            objectName: "nextClipButton"
            side: Math.min(root.width * 0.2, 40)
            normalIcon: "../../../img/btn_cell_nextClip.svg"
            hoverIcon: "../../../img/btn_cell_nextClip_hover.svg"
            visible: !root.standalone && root.showNextClipBtn
            onClicked: root.nextClipButtonClicked()
        }

        ClipButton {
            objectName: "previousClipButton"
            side: Math.min(root.width * 0.2, 40)
            normalIcon: "../../../img/btn_cell_prevClip.svg"
            hoverIcon: "../../../img/btn_cell_prevClip_hover.svg"
            visible: !root.standalone && !root.showNextClipBtn
            onClicked: root.previousClipButtonClicked()
        }
    }

    LightWarningTip {
        id: warningTip
        objectName: "noMoreRecordingTip"
        parent: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : root
        z: 100
        text: qsTr("No more recording")
    }
}
