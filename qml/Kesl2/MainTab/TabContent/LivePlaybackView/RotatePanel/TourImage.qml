import QtQuick 2.15
import "../../../../Common"

// The 34 x 25 picture of a layout (cellRect: [x, y, width, height] fractions) with a faded
// 2-pixel border on its top and left.
Item {
    id: root

    property var cellRect: []
    property color lineColor: "#1d6591"
    property color backgroundColor: "#ffffff"
    readonly property bool hasPicture: picture.source != ""

    width: 34
    height: 25

    LayoutSnapshotCtrl {
        id: snapshot
        visible: false
        targetWidth: root.width
        targetHeight: root.height
        lineColor: root.lineColor
        circleIdx: -1
        function picture(cellRect, background) {
            bgColor = background
            var rects = Array.isArray(cellRect) ? cellRect : []
            return rects.length ? "data:image/jpg;base64," + getLayoutImgStr(rects) : ""
        }
    }
    Image {
        id: picture
        objectName: "tourImagePicture"
        anchors.fill: parent
        cache: false
        source: snapshot.picture(root.cellRect, root.backgroundColor)
    }
    Rectangle {
        width: parent.width
        height: 2
        color: "#ffffff"
        opacity: 0.3
        visible: root.hasPicture
    }
    Rectangle {
        y: 2
        width: 2
        height: parent.height - 2
        color: "#ffffff"
        opacity: 0.3
        visible: root.hasPicture
    }
}
