import QtQuick 2.15
import "../EMapLibrary.js" as EMapLibrary

// The marker of a camera on a map: its type icon (a link shows the map icon).
Image {
    objectName: "cameraIcon"
    property int cameraType: 0
    width: 32
    height: 32
    // (constants: a map makes many icons, and a call here would be a binding of each)
    sourceSize.width: 32
    sourceSize.height: 32
    source: EMapLibrary.getCameraIcon(cameraType)
}
