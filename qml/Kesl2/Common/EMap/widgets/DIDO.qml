import QtQuick 2.15
import ".."
import "../EMapLibrary.js" as EMapLibrary

// The look of an input or output on a map: its marker shape under its name. The marker is filled
// with the alarm colour while triggered and outlined in the global colour while high.
Column {
    id: root
    property string shapeName: "IOShapeDI"
    property color fillColor: "#616161"
    property bool highlighted: false
    property string caption: ""
    spacing: 2

    Caption { anchors.horizontalCenter: parent.horizontalCenter; text: root.caption }
    Loader {
        id: marker
        objectName: "ioMarker"
        anchors.horizontalCenter: parent.horizontalCenter
        source: "../" + EMapLibrary.ioShapeOf(root.shapeName) + ".qml"
        onLoaded: {
            item.fillColor = Qt.binding(function () { return root.fillColor })
            item.highlighted = Qt.binding(function () { return root.highlighted })
        }
    }
}
