import QtQuick 2.15
import "../Panel"

// Darkens and blocks what lies under it; a click on the backdrop takes the focus and is reported.
FocusScope {
    id: root

    property alias blkRect: shade
    property alias backgroundPanel: panel

    signal backgroundClicked(var mouse)

    Panel {
        id: panel
        objectName: "blockBackground"
        anchors.fill: parent
        color: "transparent"
        onBgClicked: {
            root.forceActiveFocus()
            root.backgroundClicked(mouse)
        }
        Rectangle {
            id: shade
            objectName: "blkRect"
            anchors.fill: parent
            color: "#000000"
            opacity: 0.2
        }
    }
}
