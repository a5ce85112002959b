import QtQuick 2.15
import ".."
import "../EMapLibrary.js" as EMapLibrary

// The look of a camera on a map: its type icon under its name (a link shows the map icon).
Column {
    id: root
    property int cameraType: 0
    property string caption: ""
    property color iconColor: "#fef102"
    property url icon: EMapLibrary.getCameraIcon(cameraType)
    spacing: 2

    Caption { anchors.horizontalCenter: parent.horizontalCenter; text: root.caption }
    Image {
        objectName: "cameraIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32
        height: 32
        sourceSize: Qt.size(32, 32)
        source: root.icon
    }
}
