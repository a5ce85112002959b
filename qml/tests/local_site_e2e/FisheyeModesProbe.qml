import QtQuick 2.15

// The fisheye modes' road of FisheyeTabProbe.qml: the cell's fisheye button and its pop-up.
FisheyeTabProbe {
    modes: true
}
