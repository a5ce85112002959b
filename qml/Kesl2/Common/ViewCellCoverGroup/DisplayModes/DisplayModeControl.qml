import QtQuick 2.15
import "../ViewCellFisheyeWidget/FisheyeData.js" as FisheyeData

// The display-mode button of a dewarping cell with its pop-up of modes.
Item {
    id: root

    property string kind: "fisheye"

    property string layoutName: ""
    property int mountType: FisheyeData.mountType.ceiling
    property var hostWindow: null
    property Item panelParent: null
    property Item panelVisualBoundaryParent: null
    property bool buttonOnTheLeftSideControlList: false
    readonly property bool hovered: button.hovered
    readonly property bool panelOpened: panel.opened
    readonly property alias layoutPanel: panel

    signal setLayoutScheme(string name, int cellNum, var cellRect, int originalIdx, bool isPanorama, bool isLinked)
    signal clicked()

    implicitWidth: 30
    implicitHeight: 30

    function openLayoutPanel() {
        button.checked = true
        panel.open()
    }
    function closeLayoutPanel() { panel.close() }

    // While the cell is torn down the pop-up may go before the control hears that it is hidden.
    onVisibleChanged: if (!visible && panel) panel.close()

    DisplayModeButton {
        id: button
        kind: root.kind
        anchors.fill: parent
        buttonOnTheLeftSideControlList: root.buttonOnTheLeftSideControlList
        tooltip.z: 100
        tooltip.host: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : root
        onClicked: {
            root.clicked()
            if (checked)
                panel.open()
            else
                panel.close()
        }
        // Hidden with its row: the pop-up goes too.
        // While the cell is torn down the pop-up may go before the control hears that it is hidden.
    onVisibleChanged: if (!visible && panel) panel.close()

        DisplayModePanel {
            id: panel
            kind: root.kind
            layoutName: root.layoutName
            mountType: root.mountType
            boundary: root.panelVisualBoundaryParent
            onSetLayoutScheme: root.setLayoutScheme(name, cellNum, cellRect, originalIdx, isPanorama, isLinked)
            onClosed: button.checked = false
        }
    }
}
