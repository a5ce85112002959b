import QtQuick 2.15

// The small picture of the map a camera was opened from, in the cell's bottom-left corner; a click
// on it leads back to that map.
Item {
    id: root
    objectName: "viewCellReturnToEMapWidget"

    property url source: ""

    signal returnToEmap()

    readonly property real maxSide: 90

    // The scale of one side: the largest whole hundredth below 1 that brings the side under the
    // largest size. A side so long that even a hundredth is too much gets just under the largest size
    // instead of vanishing.
    function sideScale(side) {
        if (!(side > 0))
            return 1
        var hundredths = Math.min(99, Math.ceil(root.maxSide * 100 / side) - 1)
        return hundredths >= 1 ? hundredths / 100 : (root.maxSide - 0.01) / side
    }

    // One scale for both sides, so the picture keeps its aspect ratio.
    function pictureScale(naturalWidth, naturalHeight) {
        return Math.min(sideScale(naturalWidth), sideScale(naturalHeight))
    }

    Image {
        id: picture
        objectName: "emapPicture"
        readonly property real fitScale: status === Image.Ready
                                         ? root.pictureScale(implicitWidth, implicitHeight) : 0
        x: 5
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 5
        width: implicitWidth * fitScale
        height: implicitHeight * fitScale
        visible: status === Image.Ready
        source: root.source
        asynchronous: true
        smooth: true

        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 2
            border.color: "#313131"
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.returnToEmap()
        }
    }
}
