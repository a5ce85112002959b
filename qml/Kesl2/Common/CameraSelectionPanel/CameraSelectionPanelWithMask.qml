import QtQuick 2.15
import "."

// The camera picker over a mask that takes the pointer (hover and wheel too), so nothing beneath
// reacts while it is open; a click on the mask closes it as "Close" does.
MouseArea {
    id: root

    property alias model: panel.model
    property alias filterModel: panel.filterModel
    property alias disabledCamIDList: panel.disabledCamIDList
    property alias hasShowAllDeviceChooser: panel.hasShowAllDeviceChooser
    property alias panelWidth: panel.width
    property alias panelHeight: panel.height
    property alias panelColor: panel.color
    readonly property alias panel: panel

    signal cancel()
    signal selected(var camInfoList)

    function setSelectedCameraID(idList) { panel.setSelectedCameraID(idList) }

    anchors.fill: parent
    hoverEnabled: true
    acceptedButtons: Qt.AllButtons
    onWheel: wheel.accepted = true
    onClicked: panel.close()

    CameraSelectionPanel {
        id: panel
        objectName: "cameraSelectionPanel"
        anchors.centerIn: parent
        onCancel: root.cancel()
        onSelected: root.selected(camInfoList)
    }
}
