import QtQuick 2.15

// Stands where the area-PTZ drawing and the fisheye layout control go.
Item {
    property string nodeID: ""
    property string fisheyeLayoutName: ""
    property bool buttonVisible: false
    property bool buttonEnabled: false
    property bool fisheyeControlVisible: false
    property bool fisheyeAutoPanVisible: false
    property bool buttonOnTheLeftSideControlList: false
    signal drawRectangleComplete(rect rectangle)
    signal drawCircleComplete(point center, int radius)
    signal setFisheyeLayoutScheme(string name, int cellNum, var cellRect, int originalIdx, bool isPanorama, bool isLinked)
    signal toggleFisheyeAutoPan()
    signal setFisheyeAutoPanSpeed(int speed)
}
