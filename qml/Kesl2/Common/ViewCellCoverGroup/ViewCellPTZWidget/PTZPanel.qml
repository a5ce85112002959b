import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../Panel"
import "../PopupPlacement.js" as PopupPlacement

// A pop-up of the PTZ panel: dark and nearly opaque over the picture, with a close button at its
// top left. `openAbove(button, boundary)` centres it above the button, moved to stay inside the
// boundary item.
Popup {
    id: root

    padding: 0
    closePolicy: Popup.CloseOnEscape
    focus: true

    function openAbove(button, boundary) {
        parent = button
        var want = PopupPlacement.inside(button, boundary, Qt.point((button.width - width) / 2, -height), width, height)
        x = want.x
        y = want.y
        open()
    }

    background: Panel {
        objectName: "ptzPopupBackground"
        color: "#121314"
        opacity: 0.95
    }

    // Above the content, so that it is always reachable.
    Image {
        objectName: "ptzPopupClose"
        x: 15
        y: 15
        z: 10
        width: 16
        height: 16
        sourceSize: Qt.size(width, height)
        source: closeArea.containsMouse ? "../../../img/btn_dialogue_close_hover.svg" : "../../../img/btn_dialogue_minimize.svg"
        MouseArea {
            id: closeArea
            anchors.fill: parent
            anchors.margins: -4
            hoverEnabled: true
            onClicked: root.close()
        }
    }
}
