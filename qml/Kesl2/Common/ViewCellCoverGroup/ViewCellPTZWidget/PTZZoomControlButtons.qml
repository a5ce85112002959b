import QtQuick 2.15

// The zoom column of the PTZ panel: zoom in and out while pressed, and home.
Column {
    id: root

    readonly property bool hovered: zoomIn.hovered || zoomOut.hovered || home.hovered

    signal zoomInPressed()
    signal zoomOutPressed()
    signal zoomReleased()
    signal homeClicked()

    PTZControlButton {
        id: zoomIn
        objectName: "ptzZoomIn"
        width: 40
        height: 40
        iconSource: "../../../img/btn_cell_digitalZoom_zoomin.svg"
        tooltip.text: qsTr("Zoom in")
        onPressedChanged: pressed ? root.zoomInPressed() : root.zoomReleased()
    }
    PTZControlButton {
        id: zoomOut
        objectName: "ptzZoomOut"
        width: 40
        height: 40
        iconSource: "../../../img/btn_cell_digitalZoom_zoomout.svg"
        tooltip.text: qsTr("Zoom out")
        onPressedChanged: pressed ? root.zoomOutPressed() : root.zoomReleased()
    }
    PTZControlButton {
        id: home
        objectName: "ptzHome"
        width: 40
        height: 40
        iconSource: "../../../img/btn_cell_ptz_home.svg"
        tooltip.text: qsTr("Home")
        onClicked: root.homeClicked()
    }
}
