import QtQuick 2.15
import "."

// The logical-tree picker over a mask that takes the pointer (hover and wheel too), so nothing
// beneath reacts while it is open; a click on the mask closes it as "Close" does.
MouseArea {
    id: root

    property alias showAllVisible: panel.showAllVisible
    property alias useWhiteBackgroundStyle: panel.useWhiteBackgroundStyle
    readonly property alias panel: panel

    signal cancel()
    signal selected(var selectedTreeIdList)

    function setModel(model) { panel.setModel(model) }
    function selectAll() { panel.selectAll() }

    anchors.fill: parent
    hoverEnabled: true
    acceptedButtons: Qt.AllButtons
    onWheel: wheel.accepted = true
    onClicked: panel.close()

    LogicalTreeSelectionPanel {
        id: panel
        objectName: "logicalTreeSelectionPanel"
        anchors.centerIn: parent
        onCancel: root.cancel()
        onSelected: root.selected(selectedTreeIdList)
    }
}
