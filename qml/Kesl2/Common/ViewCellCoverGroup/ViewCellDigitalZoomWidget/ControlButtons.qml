import QtQuick 2.15
import "../../Button"

// The zoom buttons of a cell, one above the other: "Zoom in", "Zoom out" and "Fit cell".
Column {
    id: root

    property real buttonSize: 40
    property var hostWindow: null

    signal zoomIn()
    signal zoomOut()
    signal fitCell()

    Repeater {
        model: [{ name: "zoomIn", icon: "../../../img/btn_cell_digitalZoom_zoomin.svg", tip: qsTr("Zoom in") },
                { name: "zoomOut", icon: "../../../img/btn_cell_digitalZoom_zoomout.svg", tip: qsTr("Zoom out") },
                { name: "fitCell", icon: "../../../img/btn_cell_digitalZoom_fit.svg", tip: qsTr("Fit cell") }]
        delegate: RoundCornerButton {
            objectName: "dzButton_" + modelData.name
            width: root.buttonSize
            height: root.buttonSize
            roundCornerOrientation: orientation.none
            buttonColor: "#99000000"
            disabledColor: "#99000000"
            iconSource: modelData.icon
            tooltip.text: modelData.tip
            tooltip.z: 100
            tooltip.host: root.hostWindow && root.hostWindow.contentItem ? root.hostWindow.contentItem : root
            onClicked: root[modelData.name]()
        }
    }
}
