import QtQuick 2.15

// The area drawn for PPTZ over a fisheye cell: a circle or a rectangle, one at a time.
Loader {
    id: root
    objectName: "pptzControlPanel"

    signal drawRectangleComplete(rect rectangle)
    signal drawCircleComplete(point center, int radius)

    function drawRectangle() { sourceComponent = rectangleDrawing }
    function drawCircle() { sourceComponent = circleDrawing }
    function close() { sourceComponent = undefined }

    Component {
        id: circleDrawing
        PPTZDrawCircle { onCompleted: root.drawCircleComplete(center, radius) }
    }
    Component {
        id: rectangleDrawing
        PPTZDrawRectangle { onCompleted: root.drawRectangleComplete(rectangle) }
    }
}
